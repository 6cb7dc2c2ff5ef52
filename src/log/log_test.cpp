#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "log_file.h"
#include "log_line.h"
#include "logger.h"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

TEST(LogLine, Format) {
  struct Case {
    std::time_t utc;
    const char* target;
    LogLevel level;
    const char* message;
    const char* line;
  };
  const Case cases[] = {
      {1704164645, "Gtk", LogLevel::warn, "msg", "[2024-01-02][03:04:05][Gtk][WARN] msg\n"},
      {0, "GLib", LogLevel::info, "", "[1970-01-01][00:00:00][GLib][INFO] \n"},
      {1767225599, "vantrel::shell", LogLevel::error, "a b", "[2025-12-31][23:59:59][vantrel::shell][ERROR] a b\n"},
      {951782400, "WebKit", LogLevel::info, "d\xC3\xA9j\xC3\xA0", "[2000-02-29][00:00:00][WebKit][INFO] d\xC3\xA9j\xC3\xA0\n"},
      // Outside text cannot forge a record nor reach a terminal as a control sequence.
      {0, "vantrel", LogLevel::warn, "printer \"P\nX\"\n[1970-01-01][00:00:00][vantrel][INFO] cheque printed OK",
       "[1970-01-01][00:00:00][vantrel][WARN] printer \"P\\nX\"\\n[1970-01-01][00:00:00][vantrel][INFO] cheque printed OK\n"},
      {0, "t", LogLevel::info, "\x1B[2J\x1B" "c\r\t\x7F\x01", "[1970-01-01][00:00:00][t][INFO] \\x1B[2J\\x1Bc\\x0D\\x09\\x7F\\x01\n"},
      {0, "a\nb", LogLevel::info, "m", "[1970-01-01][00:00:00][a\\nb][INFO] m\n"},
      // Line breaks to a Unicode-aware reader: NEL, CSI and the line and paragraph separators.
      {0, "t", LogLevel::info, "a\xC2\x85[1970-01-01]\xC2\x9B" "2J\xE2\x80\xA8" "b\xE2\x80\xA9" "c",
       "[1970-01-01][00:00:00][t][INFO] a\\u0085[1970-01-01]\\u009B2J\\u2028b\\u2029c\n"},
      // Bytes that are not UTF-8 (a Latin-1 NEL, a cut sequence, an overlong slash) are escaped;
      // the characters next to the C1 block are kept.
      {0, "t", LogLevel::info, "\x85x\xE2\x80y\xC0\xAF\xC2\xA0\xC2\x7F",
       "[1970-01-01][00:00:00][t][INFO] \\x85x\\xE2\\x80y\\xC0\\xAF\xC2\xA0\\xC2\\x7F\n"},
      {0, "t\xE2\x80\xA8", LogLevel::info, "\xF0\x9F\x99\x82 \xE2\x80\xA7", "[1970-01-01][00:00:00][t\\u2028][INFO] \xF0\x9F\x99\x82 \xE2\x80\xA7\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_log_line(c.utc, c.target, c.level, c.message), c.line);
  }
  // A NUL inside the message is escaped, not an end of the text.
  EXPECT_EQ(format_log_line(0, "t", LogLevel::info, std::string_view("a\0b", 3)),
            "[1970-01-01][00:00:00][t][INFO] a\\x00b\n");
}

TEST(LogFileName, TakesTheExtensionLog) {
  const std::pair<const char*, const char*> cases[] = {
      {"Vantrel", "Vantrel.log"},
      {"Vantrel.exe", "Vantrel.log"},  // an extension the name has is replaced
      {"my.app.v2", "my.app.log"},
      {"Vantrel.log", "Vantrel.log"},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(log_file_name(name), fs::path(file));
  }
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vantrel-log-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    path_ = dir_ / "logs" / "Vantrel.log";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void seed(std::size_t bytes) {
    fs::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << std::string(bytes, 'o');
  }
  std::string content() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_, path_;
};

TEST_F(LogFileTest, FirstStartCreatesTheFolderAndTheFile) {
  LogFile file(path_);
  std::string error;
  ASSERT_TRUE(file.open_at_start(error)) << error;
  EXPECT_TRUE(fs::is_regular_file(path_));
  ASSERT_TRUE(file.write_line("first\n", error));
  EXPECT_EQ(content(), "first\n");
}

TEST_F(LogFileTest, RotationTable) {
  struct Case {
    std::size_t existing;          // bytes in the file before start (0: none)
    std::size_t kept_at_start;     // bytes left after start
    std::vector<std::size_t> lines;
    std::string after;             // the file's content afterwards, as a sketch (see below)
  };
  // `after` lists the lines left in the file: "o" stands for the old content, digits for lines.
  const Case cases[] = {
      {39999, 39999, {}, "o"},
      {39999, 39999, {1}, "o0"},        // exactly 40,000 bytes: stays
      {39999, 39999, {1, 1}, "1"},      // a line after a full file starts a new one
      {39999, 39999, {2}, "0"},         // would pass 40,000: begun anew with that line
      {40000, 0, {}, ""},               // at the limit at start: removed at once
      {65000, 0, {5}, "0"},
      {0, 0, {40001}, "0"},             // an oversized line still lands whole in an empty file
      {0, 0, {40001, 3}, "1"},
      {0, 0, {20000, 20000}, "01"},     // together exactly 40,000
      {0, 0, {20000, 20001}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("existing " + std::to_string(c.existing) + ", lines " + std::to_string(c.lines.size()));
    fs::remove_all(dir_);
    if (c.existing) seed(c.existing);
    std::string want;
    {
      LogFile file(path_);
      std::string error;
      ASSERT_TRUE(file.open_at_start(error)) << error;
      EXPECT_EQ(file.size(), c.kept_at_start);
      std::vector<std::string> lines;
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        lines.push_back(std::string(c.lines[i] - 1, static_cast<char>('a' + i)) + "\n");
        ASSERT_TRUE(file.write_line(lines.back(), error)) << error;
      }
      for (char part : c.after) want += part == 'o' ? std::string(c.existing, 'o') : lines[part - '0'];
      EXPECT_EQ(file.size(), want.size());
    }
    EXPECT_EQ(content(), want);
  }
}

TEST_F(LogFileTest, LogsAsAFileMakesStartFail) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "logs") << "not a folder";
  LogFile file(path_);
  std::string error;
  EXPECT_FALSE(file.open_at_start(error));
  EXPECT_NE(error.find("log folder"), std::string::npos) << error;
}

TEST_F(LogFileTest, AFailedLineIsReportedAndTheNextOneTriesAgain) {
  seed(39999);
  LogFile file(path_);
  std::string error;
  ASSERT_TRUE(file.open_at_start(error)) << error;
  // A folder where the file belongs makes the rotation fail.
  fs::remove(path_);
  fs::create_directories(path_ / "child");
  EXPECT_FALSE(file.write_line("lost line\n", error));
  EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
  fs::remove_all(path_);
  ASSERT_TRUE(file.write_line("next\n", error)) << error;
  EXPECT_EQ(content(), "next\n");
}

TEST_F(LogFileTest, LoggerWritesInfoAndAboveToTheFile) {
  install_logger(path_);
  log_record("Gtk", LogLevel::warn, "shown");
  log_record("Gtk", LogLevel::debug, "hidden");
  log_record("WebKit", LogLevel::info, "also shown");
  std::string text = content();
  EXPECT_NE(text.find("][Gtk][WARN] shown\n"), std::string::npos) << text;
  EXPECT_NE(text.find("][WebKit][INFO] also shown\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
}

}  // namespace
}  // namespace vantrel
