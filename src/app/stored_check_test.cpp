/*
 * These tests pin the two host-side halves of confirm_stored. One is the hash mark_of takes over
 * raw UTF-16LE bytes, and the other is which argument shapes marks_in accepts.
 */
#include "stored_check.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Each code unit is written low byte first, as the web view stores it. A character outside the BMP
// gives its two surrogate units.
std::vector<std::uint8_t> utf16le(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// The same figures as the page's own test of its marks: the two sides must agree to the bit.
TEST(StoredMark, AgreesWithThePageOnEveryUnit) {
  // The empty value keeps the hash's starting value. é and à are one unit each, so the accented
  // text is 16 units long. The emoji is a surrogate pair, so its length is 2.
  const std::pair<std::u16string, StoredMark> cases[] = {
      {u"", {"k", 0, 2166136261u}},
      {u"x", {"k", 1, 4245442695u}},
      {u"[{\"payee\":\"Yak\"}]", {"k", 17, 1639909200u}},
      {u"Rs. 1,500/= d\u00e9j\u00e0", {"k", 16, 1270967257u}},
      {u"\U0001F600", {"k", 2, 3409036472u}},
  };
  for (const auto& [text, mark] : cases) {
    const auto bytes = utf16le(text);
    EXPECT_EQ(mark_of("k", bytes.data(), bytes.size()), mark) << mark.length;
  }
}

TEST(StoredMark, ReadsOnlyWellFormedArguments) {
  using nlohmann::json;
  // 4294967295 is the largest hash that fits in 32 bits and passes, while one more fails. A length
  // of -1 is not unsigned. An empty values array is accepted as no marks.
  const std::pair<json, bool> cases[] = {
      {json::parse(R"({"values": [{"key": "cheque_desktop_records", "length": 2, "hash": 4294967295}]})"), true},
      {json::parse(R"({"values": []})"), true},
      {json::parse(R"({"values": [{"key": "k", "length": 2, "hash": 4294967296}]})"), false},
      {json::parse(R"({"values": [{"key": "k", "length": -1, "hash": 1}]})"), false},
      {json::parse(R"({"values": [{"key": 3, "length": 1, "hash": 1}]})"), false},
      {json::parse(R"({"values": [{"key": "k", "hash": 1}]})"), false},
      {json::parse(R"({"values": {}})"), false},
      {json::parse(R"([])"), false},
  };
  for (const auto& [args, ok] : cases) EXPECT_EQ(marks_in(args).has_value(), ok) << args;
  EXPECT_EQ(marks_in(cases[0].first)->front(), (StoredMark{"cheque_desktop_records", 2, 4294967295u}));
}

}  // namespace
}  // namespace vantrel
