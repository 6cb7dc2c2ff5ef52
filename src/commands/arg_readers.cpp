/*
 * Reads typed members from a page command's JSON arguments and composes the error text the page
 * receives. find_arg locates a member and refuses raw byte payloads; each reader then checks the
 * member's type and range and builds its reason from describe_found, which names the JSON value
 * actually found. Floats in a reason are written by shortest_float_text and strings by quoted.
 * Every failure is formatted through argument_error. An absent or null optional member gives an
 * empty optional with no error, while a missing byte array is an error.
 */
#include "arg_readers.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vantrel {
namespace {

// The words used in reasons for the element type of `bytes` and for the page sizes.
constexpr std::string_view kByteType = "u8";
constexpr std::string_view kFloatType = "f64";

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out += p;
  return out;
}

// The value stays default-constructed, and the set error makes the result test false.
template <class T>
ArgRead<T> failed(std::string_view command, std::string_view key, std::string_view reason) {
  ArgRead<T> r;
  r.error = argument_error(command, key, reason);
  return r;
}

// For the string "abc" where a sequence was expected: invalid type: string "abc", expected a
// sequence.
std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
  return cat({"invalid type: ", describe_found(found), ", expected ", expected});
}

// Debug-style string form: quotes, backslashes and C0/C1 control characters are escaped.
std::string quoted(const std::string& text) {
  // Escapes are written per byte, except the two-byte encodings of U+0080..U+009F handled below.
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    char buf[16];
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      std::snprintf(buf, sizeof buf, "\\u{%x}", c);
      out += buf;
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080..U+009F, encoded as C2 80..C2 9F (the text is valid UTF-8: the JSON reader checked it).
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned char>(text[i + 1]));
      out += buf;
      ++i;
    } else {
      // Every other byte, including the parts of other multi-byte UTF-8 characters, is copied
      // unchanged.
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string argument_error(std::string_view command, std::string_view key, std::string_view reason) {
  return cat({"invalid args `", key, "` for command `", command, "`: ", reason});
}

std::string shortest_float_text(double value) {
  // The shortest digits come from the scientific form; they are then written out as plain
  // decimal digits, never with an exponent, so that a whole value such as 1e300 ends in ".0".
  char buf[64];
  // Scientific form without a precision gives the shortest digits that read back exactly: 300.0
  // becomes "3e+02", which gives digits "3", point 3, and text "300.0".
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string text;
  if (!mantissa.empty() && mantissa.front() == '-') {
    text += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  // The value is 0.<digits> x 10^point.
  const long point = static_cast<long>(exponent) + 1;
  // 1.5e-7 arrives as "1.5e-07": digits "15", point -6, giving "0." plus six zeros plus "15",
  // which is 0.00000015.
  if (point <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-point), '0');
    text += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    text += digits;
    text.append(static_cast<std::size_t>(point) - digits.size(), '0');
    text += ".0";
  } else {
    // 2.675 has digits "2675" and point 1, so the decimal point goes after the first digit.
    text += digits.substr(0, static_cast<std::size_t>(point));
    text += '.';
    text += digits.substr(static_cast<std::size_t>(point));
  }
  return text;
}

std::string describe_found(const nlohmann::json& value) {
  using V = nlohmann::json::value_t;
  // A discarded value falls out of the switch and is named "unit value".
  switch (value.type()) {
    case V::null: return "null";
    case V::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case V::number_integer: return cat({"integer `", std::to_string(value.get<std::int64_t>()), "`"});
    case V::number_unsigned: return cat({"integer `", std::to_string(value.get<std::uint64_t>()), "`"});
    case V::number_float: return cat({"floating point `", shortest_float_text(value.get<double>()), "`"});
    case V::string: return "string " + quoted(value.get_ref<const std::string&>());
    case V::array: return "sequence";
    case V::object: return "map";
    case V::binary: return "byte array";
    case V::discarded: break;
  }
  return "unit value";
}

ArgRead<const nlohmann::json*> find_arg(std::string_view command, std::string_view key, const CommandArgs& args) {
  // A bytes payload has no members to look up, so every key read from it fails with this reason.
  if (std::holds_alternative<RawPayload>(args)) {
    return failed<const nlohmann::json*>(
        command, key,
        cat({"command ", command, " expected a value for key ", key, " but the IPC call used a bytes payload"}));
  }
  const auto& json = std::get<nlohmann::json>(args);
  ArgRead<const nlohmann::json*> r;
  // Arguments that are not an object leave the value null, which the readers treat as an absent
  // member.
  if (json.is_object()) {
    // nlohmann compares object keys as std::string: exact and case-sensitive.
    const auto it = json.find(std::string(key));
    if (it != json.end()) r.value = &*it;
  }
  return r;
}

ArgRead<std::vector<std::uint8_t>> read_byte_array_arg(std::string_view command, std::string_view key,
                                                       const CommandArgs& args) {
  using Result = ArgRead<std::vector<std::uint8_t>>;
  auto found = find_arg(command, key, args);
  // Passes on find_arg's error text unchanged.
  if (!found) return {{}, std::move(found.error)};
  if (found.value == nullptr) {
    return failed<std::vector<std::uint8_t>>(command, key, cat({"command ", command, " missing required key ", key}));
  }
  const auto& array = *found.value;
  // Checked before any element is read, so for example a map is refused as a whole with "expected
  // a sequence".
  if (!array.is_array()) return failed<std::vector<std::uint8_t>>(command, key, invalid_type(array, "a sequence"));

  Result r;
  r.value.reserve(array.size());
  for (const auto& element : array) {
    if (element.is_number_unsigned()) {
      const auto n = element.get<std::uint64_t>();
      // 256 is refused with: invalid value: integer `256`, expected u8.
      if (n > 255) {
        return failed<std::vector<std::uint8_t>>(
            command, key, cat({"invalid value: integer `", std::to_string(n), "`, expected ", kByteType}));
      }
      r.value.push_back(static_cast<std::uint8_t>(n));
    } else if (element.is_number_integer()) {
      // Only negative values are stored as signed integers; none of them fits a byte.
      const auto n = element.get<std::int64_t>();
      if (n < 0 || n > 255) {
        return failed<std::vector<std::uint8_t>>(
            command, key, cat({"invalid value: integer `", std::to_string(n), "`, expected ", kByteType}));
      }
      r.value.push_back(static_cast<std::uint8_t>(n));
    } else {
      // Floats, strings and any other kinds are refused; the first bad element ends the read, and
      // no partial bytes are returned.
      return failed<std::vector<std::uint8_t>>(command, key, invalid_type(element, kByteType));
    }
  }
  return r;
}

ArgRead<std::optional<std::string>> read_optional_text_arg(std::string_view command, std::string_view key,
                                                           const CommandArgs& args) {
  auto found = find_arg(command, key, args);
  if (!found) return {{}, std::move(found.error)};
  ArgRead<std::optional<std::string>> r;
  // Absent and null both give an empty optional without an error.
  if (found.value == nullptr || found.value->is_null()) return r;
  if (!found.value->is_string()) {
    return failed<std::optional<std::string>>(command, key, invalid_type(*found.value, "a string"));
  }
  const auto& text = found.value->get_ref<const std::string&>();
  // A NUL would silently cut the text short wherever it later becomes a C string (a printer name in
  // an argv, for one), so it is refused here rather than passed on.
  if (text.find('\0') != std::string::npos) {
    // describe_found writes the NUL as \0, so "a" NUL "b" is reported as: string "a\0b", expected
    // a string without NUL.
    return failed<std::optional<std::string>>(
        command, key, cat({"invalid value: ", describe_found(*found.value), ", expected a string without NUL"}));
  }
  r.value = text;
  return r;
}

ArgRead<std::optional<double>> read_optional_number_arg(std::string_view command, std::string_view key,
                                                        const CommandArgs& args) {
  auto found = find_arg(command, key, args);
  if (!found) return {{}, std::move(found.error)};
  ArgRead<std::optional<double>> r;
  if (found.value == nullptr || found.value->is_null()) return r;
  // is_number accepts signed, unsigned and floating JSON numbers alike.
  if (!found.value->is_number()) {
    return failed<std::optional<double>>(command, key, invalid_type(*found.value, kFloatType));
  }
  // Integers are converted to the nearest double, so very large ones can lose precision.
  r.value = found.value->get<double>();
  return r;
}

}  // namespace vantrel
