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

// Creates `path` with mode 0700 when missing. An existing entry is accepted only when it is a real
// directory (not a link), owned by us and closed to group and others: ENOTDIR or EACCES otherwise.
Result<std::string> ensure_private_folder(const std::string& path);

// The two above for this process: its environment and effective user.
Result<std::string> private_temp_folder();

}  // namespace vantrel::os
