#include "windows_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "new_file.h"
#include "temp_folder.h"

// The built module, included by the assembler; the build copies it to a fixed name first.
asm(".section .rodata.vantrel_windows_module,\"a\",@progbits\n"
    ".balign 16\n"
    "vantrel_windows_module:\n"
    ".incbin \"" VANTREL_WINDOWS_MODULE "\"\n"
    "vantrel_windows_module_end:\n"
    ".previous\n");
extern "C" const std::uint8_t vantrel_windows_module[];
extern "C" const std::uint8_t vantrel_windows_module_end[];

namespace vantrel::engine {
namespace {

std::string system_error(const char* step) { return std::string(step) + ": " + std::strerror(errno); }
std::string load_error(const char* step) {
  const char* why = dlerror();
  return std::string(step) + ": " + (why ? why : "unknown error");
}

bool write_module(int fd) {
  const std::uint8_t* at = vantrel_windows_module;
  while (at < vantrel_windows_module_end) {
    const ssize_t n = write(fd, at, static_cast<std::size_t>(vantrel_windows_module_end - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
  }
  return true;
}

// A memory file keeps the engine one file: nothing is written beside it.
void* load_from_memory(std::string& why) {
  const int fd = memfd_create("vantrel-engine-windows", MFD_CLOEXEC);
  if (fd < 0) {
    why = system_error("memory file");
    return nullptr;
  }
  void* module = nullptr;
  if (!write_module(fd)) {
    why = system_error("memory file");
  } else {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) why = load_error("memory file");
  }
  close(fd);
  return module;
}

// Where memory files are refused or there is no /proc. Without /proc a name is the only way to
// hand a file to the loader, so the file is removed just after it is loaded, not before. It is
// made anew under a name of its own in the private print folder, which only this user can enter:
// nobody can put another file under that name between the write and the load.
void* load_from_print_folder(std::string& why) {
  const auto folder = os::private_temp_folder();
  if (!folder.ok()) {
    why = folder.problem;
    return nullptr;
  }
  std::string path = folder.path + "engine_windows_XXXXXX.so";
  const int fd = mkostemps(path.data(), 3, O_CLOEXEC);
  if (fd < 0) {
    why = system_error(("file in " + folder.path).c_str());
    return nullptr;
  }
  bool written = os::is_own_single_file(fd);
  if (!written) why = path + ": not a file of this user's alone";
  written = written && fchmod(fd, 0700) == 0 && write_module(fd);
  if (!written && why.empty()) why = system_error(path.c_str());
  close(fd);
  void* module = written ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (written && !module) why = load_error(path.c_str());
  unlink(path.c_str());  // loaded or not, the file is not needed any more
  return module;
}

int cannot_load(const std::string& why) {
  std::fprintf(stderr, "%scannot load its windows: %s\n", kEngineMessagePrefix, why.c_str());
  return kExitNoWindows;
}

}  // namespace

int run_window(const EngineRequest& request) {
  std::string from_memory, from_folder;
  void* module = load_from_memory(from_memory);
  if (!module) module = load_from_print_folder(from_folder);
  if (!module) return cannot_load(from_memory + "; " + from_folder);
  auto run = reinterpret_cast<RunWindow>(dlsym(module, kRunWindowSymbol));
  if (!run) return cannot_load(load_error(kRunWindowSymbol));
  return run(request);  // the module stays loaded until the process ends
}

}  // namespace vantrel::engine
