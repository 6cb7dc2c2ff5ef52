#pragma once
// Room left on a file system, as an ordinary user may fill it.
#include <cstdint>
#include <filesystem>

#include "os_error.h"

namespace vantrel::os {

// The bytes that can still be written on the file system holding `path`, or the errno.
Result<std::uint64_t> free_bytes(const std::filesystem::path& path);

}  // namespace vantrel::os
