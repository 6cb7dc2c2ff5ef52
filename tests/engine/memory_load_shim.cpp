// Preloaded into the engine by the window tests: makes loading code from memory fail as hardened
// systems do. VANTREL_SHIM_NO_MEMFD=1 refuses memory files (EPERM); VANTREL_SHIM_NO_PROC=1 makes
// every /proc path unloadable, as on a system without /proc.
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool asked(const char* name) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace

extern "C" int memfd_create(const char* name, unsigned int flags) {
  if (asked("VANTREL_SHIM_NO_MEMFD")) {
    errno = EPERM;
    return -1;
  }
  using Real = int (*)(const char*, unsigned int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "memfd_create"));
  return real(name, flags);
}

extern "C" void* dlopen(const char* file, int mode) {
  if (file && asked("VANTREL_SHIM_NO_PROC") && std::strncmp(file, "/proc/", 6) == 0) {
    errno = ENOENT;
    return nullptr;
  }
  using Real = void* (*)(const char*, int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "dlopen"));
  return real(file, mode);
}
