#pragma once
// The per-user private folder that holds the print files and the extracted engine.
#include <string>

#include <sys/types.h>

#include "os_error.h"

namespace vantrel::os {

// Where the folder lies, with a trailing '/': "$XDG_RUNTIME_DIR/vantrel/" when that variable is
// set, else "${TMPDIR:-/tmp}/vantrel-<uid>/". The plain temp folder is shared between users, so
// the files never go there directly.
std::string private_temp_path(const char* xdg_runtime_dir, const char* tmpdir, uid_t uid);

// The folder ready for use, or why it cannot be: the reason names the folder, since the user has
// to find it to mend it.
struct FolderResult {
  std::string path;
  std::string problem;
  std::string note;  // for the log, once: why the folder is not the usual one
  bool ok() const { return problem.empty(); }
};

// Creates `path` with mode 0700 when missing. An existing real directory (not a link) owned by us
// is closed to group and others (an older build or a hand-made folder may have left it open) and
// used; anything else in its place is refused.
FolderResult ensure_private_folder(const std::string& path);

// Whether `dir` is a folder of user `uid`'s. A runtime folder that is not (left in the environment
// by sudo or su, or gone) is passed over for the temp folder, rather than being refused at every print.
bool is_users_folder(const char* dir, uid_t uid);

// The folder for this process, from its environment and effective user. Where the shared temp
// folder's name is held by someone else (another user took it first, a file or a link lies there),
// a private folder of this process's own is made beside it under a name nobody can foresee, and
// used for the rest of the run; the first answer that uses it carries a note saying so.
FolderResult private_temp_folder();

// The same from the given environment; `own` keeps the folder made in place of a refused one
// between calls (empty until one is made).
FolderResult private_temp_folder_from(const char* xdg_runtime_dir, const char* tmpdir, uid_t uid, std::string& own);

}  // namespace vantrel::os
