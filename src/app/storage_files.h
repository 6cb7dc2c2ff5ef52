#pragma once
// The web view's storage file on disk, as the host reads, copies and brings it back. The web view
// keeps the page's local storage in one SQLite file, <data folder>/localstorage/<origin>.localstorage,
// in write-ahead mode: a change reaches the -wal file beside it within about half a second of the
// page's setItem, and the main file only when the log is folded in. So the file is only ever read
// or copied through SQLite itself, never byte by byte while the web view may have it open.
#include <filesystem>
#include <optional>
#include <string>

#include "storage_guard.h"

namespace vantrel {

// The storage file of our page's origin in the data folder.
std::filesystem::path storage_file(const std::filesystem::path& data_dir);

// Where the good copies are kept, in the data folder.
std::filesystem::path copies_folder(const std::filesystem::path& data_dir);

// Looks at the storage file without changing it (no write, no journal folded in). `before_web_view`:
// the web view has not opened it yet, and no file at all is made beside it.
StorageFacts read_storage_facts(const std::filesystem::path& data_dir, bool before_web_view = true);

// Takes a good copy of the storage file: complete or not at all (written aside, flushed to the disk,
// then renamed), and only from a file that passes its check and holds values; the newest few are kept.
// Empty when it was taken or there was nothing to take; else why not.
std::string take_good_copy(const std::filesystem::path& data_dir);

// Puts the newest good copy in the storage file's place. What lay there is renamed, kept beside it.
// Empty when done; else why not (and nothing was moved).
std::string bring_back_copy(const std::filesystem::path& data_dir);

}  // namespace vantrel
