#pragma once
// Reading the members of a page command's argument object. Each reader answers the value or the
// argument error text that the page receives unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "page_command.h"

namespace vantrel {

template <class T>
struct ArgRead {
  T value{};
  std::optional<std::string> error;  // set when the read failed

  explicit operator bool() const { return !error.has_value(); }
};

// The member's value, or nullptr when it is absent (also when the arguments are not an object).
ArgRead<const nlohmann::json*> find_arg(std::string_view command, std::string_view key, const CommandArgs& args);

ArgRead<std::vector<std::uint8_t>> read_byte_array_arg(std::string_view command, std::string_view key,
                                                       const CommandArgs& args);
ArgRead<std::optional<std::string>> read_optional_text_arg(std::string_view command, std::string_view key,
                                                           const CommandArgs& args);
ArgRead<std::optional<double>> read_optional_number_arg(std::string_view command, std::string_view key,
                                                        const CommandArgs& args);

// "invalid args `{key}` for command `{command}`: {reason}"
std::string argument_error(std::string_view command, std::string_view key, std::string_view reason);

// How a value found where another was expected is named in a reason ("integer `5`", "map", ...).
std::string describe_found(const nlohmann::json& value);

// The shortest decimal form (no exponent) that reads back as the same double; a whole value
// keeps ".0".
std::string shortest_float_text(double value);

}  // namespace vantrel
