#pragma once
// Files made anew in the private print folder. Others may have put things there while it was open
// (a file of theirs, a link, a FIFO, a second name of an outside file): none of them is ever written.
#include <string>

#include <sys/types.h>

#include "os_error.h"

namespace vantrel::os {

// Whether the open file is a regular file of this user's with no other name.
bool is_own_single_file(int fd);

// Creates `path` for writing, with `mode`: only when nothing at all lies under that name (EEXIST
// otherwise, also for a link or a FIFO), never through a link, never waiting on a reader. A file
// that is not then ours alone is closed and counts as a clash (EEXIST) too.
Result<int> create_new_file(const std::string& path, mode_t mode);

}  // namespace vantrel::os
