/*
 * Checks download naming against a table of suggested names and names already present. It also
 * checks the give-up limit and the byte cut of long names. The taken check is a set lookup, so no
 * file system is involved.
 */
#include "download.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel {
namespace {

// One row: the page's suggestion, the names already present, and the name expected back.
struct NameCase {
  const char* suggested;
  std::set<std::string> existing;
  const char* chosen;
};

class ChooseDownloadName : public testing::TestWithParam<NameCase> {};

TEST_P(ChooseDownloadName, PicksTheFirstFreeName) {
  const NameCase& c = GetParam();
  const auto taken = [&](const std::string& n) { return c.existing.count(n) > 0; };
  EXPECT_EQ(choose_download_name(c.suggested, taken), c.chosen);
}

// Rows cover numbering, where the number sits relative to the extension, and stripping of folder
// parts, dots, blanks and control bytes. They also include a multi-byte name.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseDownloadName,
    testing::Values(
        NameCase{"cheque_register_2026-12-14.csv", {}, "cheque_register_2026-12-14.csv"},
        NameCase{"cheque_register_2026-12-14.csv", {"cheque_register_2026-12-14.csv"},
                 "cheque_register_2026-12-14 (1).csv"},
        NameCase{"cheque_register_2026-12-14.csv",
                 {"cheque_register_2026-12-14.csv", "cheque_register_2026-12-14 (1).csv"},
                 "cheque_register_2026-12-14 (2).csv"},
        // A gap is reused: only the one name is checked at each step.
        NameCase{"a.csv", {"a.csv", "a (2).csv"}, "a (1).csv"},
        NameCase{"archive.tar.gz", {"archive.tar.gz"}, "archive.tar (1).gz"},
        NameCase{"README", {"README"}, "README (1)"},
        NameCase{"notes.", {"notes."}, "notes (1)."},
        // Folder parts and hidden or empty names never leave the Downloads folder.
        NameCase{"../../etc/passwd", {}, "passwd"},
        NameCase{"..\\evil.csv", {}, "evil.csv"},
        NameCase{".profile", {}, "profile"},
        NameCase{"..", {}, "download"},
        NameCase{"", {}, "download"},
        NameCase{"   ", {"download"}, "download (1)"},
        NameCase{"a\nb\tc.csv", {}, "abc.csv"},
        NameCase{"  spaced name.csv  ", {}, "spaced name.csv"},
        NameCase{"ශ්‍රී.csv", {"ශ්‍රී.csv"}, "ශ්‍රී (1).csv"}));

// With max_number 3, the base and " (1)" to " (3)" are all taken, so the result is empty.
TEST(ChooseDownloadNameLimits, GivesUpWhenEveryNumberIsTaken) {
  EXPECT_EQ(choose_download_name("a.csv", [](const std::string&) { return true; }, 3), "");
}

TEST(SafeDownloadName, KeepsLongNamesWithinAFileNameAndValidText) {
  std::string stem;
  for (int i = 0; i < 200; ++i) stem += "ශ";  // three bytes each
  // 200 three-byte characters plus ".csv" make 604 bytes. The stem is cut to 236 bytes and backs
  // off to 234, so the name is 238 bytes, or 245 with " (9999)".
  const std::string name = safe_download_name(stem + ".csv");
  EXPECT_LE(name.size() + std::string(" (9999)").size(), 255u);
  EXPECT_EQ(name.substr(name.size() - 4), ".csv");
  EXPECT_EQ((name.size() - 4) % 3, 0u) << "cut inside a character";
}

}  // namespace
}  // namespace vantrel
