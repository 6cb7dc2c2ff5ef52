#pragma once
// A small file replaced whole, so that after a crash or a power cut it holds either what it held
// before or all of what was written, never a part.
#include <filesystem>
#include <string_view>

namespace vantrel::os {

// Writes `bytes` to a new file beside `path` (mode 0600), flushes it to disk, renames it over
// `path` and flushes the folder. 0 when done, else the errno of the step that failed (nothing of
// the old file is lost then, and the new one is removed).
int replace_file_durably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vantrel::os
