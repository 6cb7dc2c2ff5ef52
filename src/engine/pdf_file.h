#pragma once
#include <optional>
#include <string>

namespace vantrel::engine {

// Why a file cannot be printed or shown (it cannot be opened, is empty or does not start like a
// PDF), or none when it looks printable.
std::optional<std::string> pdf_file_problem(const std::string& path);

}  // namespace vantrel::engine
