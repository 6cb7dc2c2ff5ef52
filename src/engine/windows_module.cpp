#include "windows_module.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

int cannot_load(const std::string& why) {
  std::fprintf(stderr, "vantrel print engine: cannot load its windows: %s\n", why.c_str());
  return kExitNoDisplay;
}

}  // namespace

int run_window(const EngineRequest& request) {
  // A memory file keeps the engine one file: nothing is written beside it.
  const int fd = memfd_create("vantrel-engine-windows", MFD_CLOEXEC);
  if (fd < 0) return cannot_load(std::strerror(errno));
  const std::uint8_t* at = vantrel_windows_module;
  while (at < vantrel_windows_module_end) {
    const ssize_t n = write(fd, at, static_cast<std::size_t>(vantrel_windows_module_end - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return cannot_load(std::strerror(errno));
    at += n;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  close(fd);
  if (!module) return cannot_load(dlerror());
  auto run = reinterpret_cast<RunWindow>(dlsym(module, kRunWindowSymbol));
  if (!run) return cannot_load(dlerror());
  return run(request);  // the module stays loaded until the process ends
}

}  // namespace vantrel::engine
