#include "temp_folder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::os {

namespace {

std::string without_trailing_slashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string private_temp_path(const char* xdg_runtime_dir, const char* tmpdir, uid_t uid) {
  if (xdg_runtime_dir && *xdg_runtime_dir) return without_trailing_slashes(xdg_runtime_dir) + "/vantrel/";
  std::string base = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
  base = without_trailing_slashes(base);
  if (base == "/") base.clear();
  return base + "/vantrel-" + std::to_string(uid) + "/";
}

Result<std::string> ensure_private_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Result<std::string>::failure(errno);
  struct stat st;
  // lstat on the name without its trailing slash, or a link to a directory would pass as one.
  std::string entry = without_trailing_slashes(path);
  if (lstat(entry.c_str(), &st) != 0) return Result<std::string>::failure(errno);
  if (!S_ISDIR(st.st_mode)) return Result<std::string>::failure(ENOTDIR);
  if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) return Result<std::string>::failure(EACCES);
  return path;
}

Result<std::string> private_temp_folder() {
  return ensure_private_folder(private_temp_path(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), geteuid()));
}

}  // namespace vantrel::os
