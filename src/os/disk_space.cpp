#include "disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>

namespace vantrel::os {

Result<std::uint64_t> free_bytes(const std::filesystem::path& path) {
  struct statvfs fs {};
  if (statvfs(path.c_str(), &fs) != 0) return Result<std::uint64_t>::failure(errno);
  // The blocks kept for the superuser are no room for a user's data.
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace vantrel::os
