/*
 * Finds and prepares the per-user private folder: private_temp_path picks the name from the
 * environment, ensure_private_folder creates it or checks what is there through one descriptor,
 * and private_temp_folder_from joins them, falling back to a fresh mkdtemp folder kept in own when
 * the shared temp name is refused. private_temp_folder feeds it the real environment and keeps own
 * in a static guarded by a mutex.
 */
#include "temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::os {

namespace {

// A lone "/" is kept, so "///" becomes "/" rather than empty.
std::string without_trailing_slashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

FolderResult refused(const std::string& path, std::string why) { return {{}, "the print folder " + path + " " + why}; }

}  // namespace

std::string private_temp_path(const char* xdg_runtime_dir, const char* tmpdir, uid_t uid) {
  if (xdg_runtime_dir && *xdg_runtime_dir) return without_trailing_slashes(xdg_runtime_dir) + "/vantrel/";
  std::string base = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
  base = without_trailing_slashes(base);
  // With TMPDIR "/" the base is cleared, giving "/vantrel-1000/" for uid 1000 rather than a double
  // slash.
  if (base == "/") base.clear();
  return base + "/vantrel-" + std::to_string(uid) + "/";
}

FolderResult ensure_private_folder(const std::string& path) {
  // An existing entry is accepted here and judged below; a mode cut down by the umask is set back
  // to 0700 by the fchmod below.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return refused(path, "cannot be created: " + error_detail(errno));
  // Looked at and changed through one descriptor opened without following a link, so what is
  // checked is what gets closed; the name without its trailing slash, or a link would pass.
  const std::string entry = without_trailing_slashes(path);
  // O_NONBLOCK keeps a FIFO placed under the name from blocking the open.
  const int fd = open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat st;
    // O_NOFOLLOW fails with ELOOP on a link; lstat confirms it so the link gets its own reason.
    if (errno == ELOOP && lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused(path, "is a symbolic link; only a real folder of this user's is used");
    return refused(path, "cannot be opened: " + error_detail(errno));
  }
  struct stat st;
  FolderResult result{path, {}};
  if (fstat(fd, &st) != 0) {
    result = refused(path, "cannot be examined: " + error_detail(errno));
  } else if (!S_ISDIR(st.st_mode)) {
    result = refused(path, "is not a folder");
  } else if (st.st_uid != geteuid()) {
    result = refused(path, "belongs to another user (uid " + std::to_string(st.st_uid) + ")");
  } else if ((st.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
    result = refused(path, "cannot be closed to other users: " + error_detail(errno));
  }
  close(fd);
  return result;
}

bool is_users_folder(const char* dir, uid_t uid) {
  struct stat st;
  return dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

FolderResult private_temp_folder_from(const char* xdg_runtime_dir, const char* tmpdir, uid_t uid, std::string& own) {
  if (!is_users_folder(xdg_runtime_dir, uid)) xdg_runtime_dir = nullptr;
  const std::string usual = private_temp_path(xdg_runtime_dir, tmpdir, uid);
  FolderResult result = ensure_private_folder(usual);
  // The runtime folder is the user's alone; only the shared temp folder's name can be taken.
  if (result.ok() || xdg_runtime_dir) return result;
  // A folder made on an earlier call is reused while it still passes the checks; otherwise a new
  // one is made.
  if (!own.empty()) {
    if (FolderResult kept = ensure_private_folder(own); kept.ok()) return kept;
  }
  std::string pattern = without_trailing_slashes(usual) + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return result;  // mode 0700, a new name: nothing of anyone else's
  own = pattern + "/";
  FolderResult made = ensure_private_folder(own);
  if (!made.ok()) return result;
  // The note goes only on the answer that made the folder; later calls return it from own without
  // one.
  made.note = result.problem + ": this copy uses a private folder of its own, " + own + ", instead";
  return made;
}

FolderResult private_temp_folder() {
  static std::mutex guard;
  static std::string own;
  std::lock_guard lock(guard);
  return private_temp_folder_from(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), geteuid(), own);
}

}  // namespace vantrel::os
