/*
 * Decodes UTF-8 bytes into code points, encodes code points back, and chains the two to repair
 * text. Decoding walks the bytes once: ASCII passes through, while lead_of gives each lead byte
 * its sequence length and the allowed range of its second byte. A bad lead byte or a cut-short
 * sequence yields one U+FFFD. Encoding picks the byte count from the code point's size alone.
 */
#include "utf8.h"

#include <optional>

namespace vantrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Lead {
  int length;  // bytes in the whole sequence
  unsigned char low, high;  // the range the second byte must lie in
};

// Valid lead bytes after the Unicode Standard's table of well-formed sequences.
std::optional<Lead> lead_of(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return Lead{2, 0x80, 0xBF};
  if (b == 0xE0) return Lead{3, 0xA0, 0xBF};
  if (b == 0xED) return Lead{3, 0x80, 0x9F};  // no surrogates
  if (b >= 0xE1 && b <= 0xEF) return Lead{3, 0x80, 0xBF};
  if (b == 0xF0) return Lead{4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return Lead{4, 0x80, 0xBF};
  if (b == 0xF4) return Lead{4, 0x80, 0x8F};  // nothing above U+10FFFF
  return std::nullopt;
}

}  // namespace

std::u32string decode_utf8(std::string_view bytes) {
  std::u32string out;
  // Each code point uses at least one byte, so the output never holds more code points than there
  // are bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    auto lead = lead_of(b);
    if (!lead) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Keeps only the lead's payload bits: a 3-byte lead such as 0xE2 is masked with 0x7F >> 3 =
    // 0x0F, giving 0x2.
    char32_t cp = b & (0x7F >> lead->length);
    std::size_t j = i + 1;
    bool whole = true;
    for (int k = 1; k < lead->length; ++k, ++j) {
      if (j >= bytes.size()) {
        whole = false;
        break;
      }
      auto c = static_cast<unsigned char>(bytes[j]);
      // Only the second byte has a lead-specific range, which rules out overlong forms, surrogates
      // and values above U+10FFFF; later bytes need only be continuation bytes.
      unsigned char low = k == 1 ? lead->low : 0x80, high = k == 1 ? lead->high : 0xBF;
      if (c < low || c > high) {
        whole = false;  // the byte that does not fit starts the next part
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(whole ? cp : kReplacement);
    // On a misfit, j still points at the rejected byte, so it is read again as a possible lead:
    // bytes E2 41 give U+FFFD then 'A'.
    i = j;
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string repair_utf8(std::string_view bytes) { return encode_utf8(decode_utf8(bytes)); }

}  // namespace vantrel
