#pragma once
// The start's look at the register's file, before the web view may open it.
#include <filesystem>
#include <string>

namespace vantrel {

// Says in a dialog of its own what keeps the register from being opened safely (and logs it), or,
// where the stored file is lost or damaged and a good copy is kept, asks to bring the copy back;
// then takes a good copy of what is stored. False: the start ends here, nothing of the file touched.
bool guard_storage_at_start(const std::filesystem::path& data_dir, const std::string& product);

}  // namespace vantrel
