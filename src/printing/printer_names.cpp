/*
 * Splits decoded listing output into printer names. Each call to next_printer_name scans from
 * reader.next for the next line, trims White_Space from both ends and returns the first line left
 * non-blank, encoded as UTF-8. collect_printer_names repeats this until it gets nullopt.
 */
#include "printer_names.h"

namespace vantrel::printing {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::optional<std::string> next_printer_name(LineReader& reader) {
  const std::u32string& text = reader.text;
  while (!reader.ended) {
    if (reader.next >= text.size()) {
      reader.ended = true;
      break;
    }
    std::size_t begin = reader.next;
    std::size_t lf = text.find(U'\n', begin);
    std::size_t end = lf == std::u32string::npos ? text.size() : lf;
    // next moves past the LF before trimming, so a blank line only sends the loop round again and
    // does not end the scan.
    reader.next = lf == std::u32string::npos ? text.size() : lf + 1;
    if (lf != std::u32string::npos && end > begin && text[end - 1] == U'\r') --end;
    while (begin < end && is_white_space(text[begin])) ++begin;
    while (end > begin && is_white_space(text[end - 1])) --end;
    if (begin < end) return encode_utf8(std::u32string_view(text).substr(begin, end - begin));
  }
  return std::nullopt;
}

std::vector<std::string> collect_printer_names(LineReader& reader) {
  std::vector<std::string> names;
  while (auto name = next_printer_name(reader)) names.push_back(std::move(*name));
  return names;
}

}  // namespace vantrel::printing
