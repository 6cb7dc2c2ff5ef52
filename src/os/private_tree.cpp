/*
 * Walks a folder tree and clears group and other permission bits on each entry the effective user
 * owns. It collects one error text per entry it cannot change and keeps going.
 */
#include "private_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "os_error.h"

namespace vantrel::os {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Tightens the one entry at `path`: never widens (a read-only file stays read-only), never
// through a link.
void make_private(const std::filesystem::path& path, std::vector<std::string>& failures) {
  struct stat st {};
  // An entry that is missing, for example one removed during the walk, is not a failure.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) failures.push_back(path.string() + ": " + error_detail(errno));
    return;
  }
  // Symbolic links are left alone because fchmodat with flag 0 would change the link's target.
  if (st.st_uid != geteuid() || S_ISLNK(st.st_mode)) return;
  const mode_t keep = S_ISDIR(st.st_mode) ? kFolderMode : kFileMode;
  const mode_t mode = st.st_mode & 07777;
  // Masking only clears bits, so 0644 becomes 0600 and 0444 becomes 0400: nothing gains access.
  const mode_t wanted = mode & keep;
  if (wanted == mode) return;
  if (fchmodat(AT_FDCWD, path.c_str(), wanted, 0) != 0) failures.push_back(path.string() + ": " + error_detail(errno));
}

}  // namespace

std::vector<std::string> make_private_tree(const std::filesystem::path& root) {
  std::vector<std::string> failures;
  make_private(root, failures);
  std::error_code error;
  // The error_code overload keeps a missing or unreadable root from throwing, and unreadable
  // subfolders are skipped rather than reported.
  std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, error);
  if (error) {
    if (error.value() != ENOENT) failures.push_back(root.string() + ": " + error_detail(error.value()));
    return failures;
  }
  for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) {
      failures.push_back(it->path().string() + ": " + error_detail(error.value()));
      break;
    }
    make_private(it->path(), failures);
  }
  return failures;
}

}  // namespace vantrel::os
