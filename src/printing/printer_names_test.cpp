/*
 * Checks decoding and name splitting against tables of raw bytes. decode_utf8 must give one U+FFFD
 * per maximal ill-formed subpart. The reader must yield one trimmed name per non-blank line, in
 * order, with duplicates kept. A last test checks that the reader keeps answering nothing once it
 * has ended.
 */
#include "printer_names.h"

#include <gtest/gtest.h>

namespace vantrel::printing {
namespace {

TEST(DecodeUtf8, MaximalSubpartsBecomeOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {"Office Laser", U"Office Laser"},
      {"B\xc3\xbcro \xe2\x9c\x93 \xf0\x9f\x96\xa8", U"Büro ✓ \U0001F5A8"},
      {"caf\xe9\n", U"caf\uFFFD\n"},                          // a lone Latin-1 byte
      {"x\xf0\x9f\x96", U"x\uFFFD"},                          // a 4-byte sequence cut at the end
      {"\xe0\x80", U"\uFFFD\uFFFD"},                          // E0 needs A0..BF next
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},                // a surrogate: three parts
      {"\xc0\xaf", U"\uFFFD\uFFFD"},                          // an overlong form
      {"\xf5", U"\uFFFD"},                                    // beyond the code space
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},      // above U+10FFFF
      {"\xe2\x9c" "A", U"\uFFFDA"},                           // the unfitting byte starts the next part
      {"\x80\xbf", U"\uFFFD\uFFFD"},                          // stray continuation bytes
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"", U""},
  };
  // PrintToString shows the input bytes when a case fails, since the raw strings hold ill-formed
  // UTF-8.
  for (const auto& c : cases) EXPECT_EQ(decode_utf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

// Decodes first, as printer_names_from_output does, so the name cases also exercise the
// replacement of bad bytes.
std::vector<std::string> names_of(const std::string& output) {
  LineReader reader{decode_utf8(output)};
  return collect_printer_names(reader);
}

// On CR: a CR inside a line stays, and a CR just before LF is cut. Any further trailing CR is
// trimmed as White_Space, so "Lab\r\r\n" gives "Lab".
TEST(PrinterNames, OneTrimmedNamePerNonBlankLineInOrder) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string output;
    Names names;
  } cases[] = {
      {"CR LF", "Office_Laser\r\nHP LaserJet\r\n", {"Office_Laser", "HP LaserJet"}},
      {"bare LF", "Office_Laser\nHP LaserJet\n", {"Office_Laser", "HP LaserJet"}},
      {"no final line end", "Office_Laser\nHP LaserJet", {"Office_Laser", "HP LaserJet"}},
      {"blank and white-space lines", "\n \n\t\t\n\r\n\r\r\nA\n\n", {"A"}},
      {"duplicates kept", "A\nB\nA\n", {"A", "B", "A"}},
      {"ends trimmed, inner spaces kept", " \tMy  Printer \xc2\xa0\xe3\x80\x80\n", {"My  Printer"}},
      {"every White_Space trimmed",
       "\x0b\x0c\xc2\x85\xe1\x9a\x80\xe2\x80\x80\xe2\x80\x8a\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\x9fQ\n", {"Q"}},
      {"BOM and zero-width space stay", "\xef\xbb\xbfLaser\n\xe2\x80\x8bInk\xe2\x80\x8b\n",
       {"\xef\xbb\xbfLaser", "\xe2\x80\x8bInk\xe2\x80\x8b"}},
      {"CR inside a line stays", "Lab\rA\r\n", {"Lab\rA"}},
      {"only the CR before LF is a line end", "Lab\r\r\n", {"Lab"}},
      {"instances and odd bytes", "queue/instance\ncaf\xe9\n", {"queue/instance", "caf\xef\xbf\xbd"}},
      {"empty output", "", {}},
  };
  // what names the failing case, since all cases share one test.
  for (const auto& c : cases) EXPECT_EQ(names_of(c.output), c.names) << c.what;
}

TEST(PrinterNames, EndIsReportedAgainAfterTheEnd) {
  // The blank second line is skipped, so the second call reaches the end and sets ended. Later
  // calls and collect_printer_names then return nothing.
  LineReader reader{decode_utf8("A\n\n")};
  EXPECT_EQ(next_printer_name(reader), "A");
  EXPECT_EQ(next_printer_name(reader), std::nullopt);
  EXPECT_TRUE(reader.ended);
  EXPECT_EQ(next_printer_name(reader), std::nullopt);
  EXPECT_TRUE(collect_printer_names(reader).empty());
}

}  // namespace
}  // namespace vantrel::printing
