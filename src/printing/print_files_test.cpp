/*
 * Tests the steps shared by the PDF commands: the engine's paper option, the default-printer rule,
 * the millisecond time stamp, the temporary PDF and the engine file. Most tests run a table of
 * cases through one function and compare with the expected text or result. The TempPdf and
 * EngineFile fixtures give each test a fresh scratch folder. Failures that a real disk will not
 * produce on demand come from FakeIo, whose static plan stands in for write and fsync during one
 * write_temp_pdf call. The plants helpers put files, links or FIFOs under names the functions are
 * about to use.
 */
#include "print_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "engine_image.h"
#include "planted_fixture.h"
#include "test_scratch.h"

namespace vantrel::printing {
namespace {

namespace fs = std::filesystem;
using std::nullopt;

// Read in binary mode, so NUL and 0xff bytes in a file come back unchanged for comparison.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The length comes from the view, so a std::string with embedded NULs keeps them all, while a bare
// literal stops at its first NUL.
std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// Rounding is half away from zero: 209.5 becomes 210 and 296.5 becomes 297, so both still give A4,
// but 210.5 becomes 211 and does not. An absent side defaults to 210 or 297 on its own, so
// (absent, 210) is 210 x 210, not A4. Sides are clamped to 0..4294967295: -0.5 rounds to -1 and
// clamps to 0, and 4294967295.5 rounds past the top and clamps to it.
TEST(PaperSetting, A4EitherWayElseWholeMillimetres) {
  struct Case {
    std::optional<double> w, h;
    const char* setting;
  } cases[] = {
      {nullopt, nullopt, "paper=A4,portrait,noscale"},
      {210, 297, "paper=A4,portrait,noscale"},
      {297, 210, "paper=A4,portrait,noscale"},
      {209.5, 297, "paper=A4,portrait,noscale"},   // halves away from zero
      {210.4, 296.5, "paper=A4,portrait,noscale"},
      {210.5, 297, "paper=211mm x 297mm,noscale"},
      {180, 90, "paper=180mm x 90mm,noscale"},
      {180, nullopt, "paper=180mm x 297mm,noscale"},
      {nullopt, 210, "paper=210mm x 210mm,noscale"},
      {-5, 297, "paper=0mm x 297mm,noscale"},
      {-0.4, -0.5, "paper=0mm x 0mm,noscale"},
      {1e300, 4294967295.4, "paper=4294967295mm x 4294967295mm,noscale"},
      {4294967295.5, 0.5, "paper=4294967295mm x 1mm,noscale"},
  };
  // On failure the message shows an absent size as -1.
  for (const auto& c : cases)
    EXPECT_EQ(paper_setting(c.w, c.h), c.setting) << c.w.value_or(-1) << " x " << c.h.value_or(-1);
}

// The match is exact: case and surrounding spaces count, and " " is not the empty name.
TEST(IsDefaultPrinter, OnlyTheExactDefaultWords) {
  struct Case {
    std::optional<std::string> name;
    bool is_default;
  } cases[] = {
      {nullopt, true},
      {"", true},
      {"Default Printer", true},
      {"Default System Printer", true},
      {"default printer", false},
      {"DEFAULT SYSTEM PRINTER", false},
      {" Default Printer", false},
      {"Default Printer ", false},
      {"Office Laser", false},
      {" ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_default_printer(c.name), c.is_default) << c.name.value_or("(none)");
}

TEST(TimestampMillis, TruncatedMillisecondsAndZeroBefore1970) {
  struct Case {
    std::int64_t seconds;
    long nanos;
    const char* decimal;
  } cases[] = {
      {-1, 999999999, "0"},
      {std::numeric_limits<std::int64_t>::min(), 0, "0"},
      {0, 0, "0"},
      {0, 999999, "0"},
      {1, 999999999, "1999"},
      {1765800000, 123456789, "1765800000123"},
      {std::numeric_limits<std::int64_t>::max(), 999999999, "9223372036854775807999"},  // beyond 64 bits
  };
  for (const auto& c : cases) EXPECT_EQ(to_decimal(millis_since_epoch(c.seconds, c.nanos)), c.decimal) << c.seconds;

  // Two clock readings, each truncated to milliseconds, bracket the call, so a time stamp from the
  // same clock must fall between them.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
  Millis now = timestamp_millis();
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, static_cast<Millis>(before));
  EXPECT_LE(now, static_cast<Millis>(after));
}

class TempPdf : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  // The folder has a space in its name and ends in '/', so the tests check that spaces pass
  // through and that no second slash is added.
  std::string folder = scratch.str() + "/with space/";
  void SetUp() override { fs::create_directory(folder); }
};

TEST_F(TempPdf, NamedByPrefixAndTimeHoldingTheBytesOwnerOnly) {
  // Built with an explicit length of 15; the literal's embedded NUL would otherwise end the string
  // early.
  const std::string content("%PDF-1.4\n\0\xff end", 15);
  const std::string_view prefixes[] = {kJobPrefix, kDialogPrefix, kPreviewPrefix};
  for (auto prefix : prefixes) {
    Millis before = timestamp_millis();
    BodyResult r = write_temp_pdf(folder, prefix, bytes_of(content), kPrintTexts);
    Millis after = timestamp_millis();
    ASSERT_TRUE(r.ok) << r.text;
    std::string name = fs::path(r.text).filename().string();
    ASSERT_EQ(r.text, folder + name);
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    ASSERT_EQ(name.substr(name.size() - 4), ".pdf");
    // The digits between the prefix and ".pdf" are compared as strings with before and after. That
    // ordering matches the numeric one only because all three have the same number of digits, and
    // the first digit is checked not to be '0'.
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    ASSERT_FALSE(digits.empty());
    EXPECT_NE(digits[0], '0');
    EXPECT_GE(digits, to_decimal(before));
    EXPECT_LE(digits, to_decimal(after));
    EXPECT_EQ(read_file(r.text), content);
    // Exactly 0600: read and write for the owner, nothing for anyone else.
    EXPECT_EQ(fs::status(r.text).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(TempPdf, EmptyBytesGiveAnEmptyFile) {
  // An empty span still creates a file, of size zero.
  BodyResult r = write_temp_pdf(folder, kJobPrefix, {}, kPrintTexts);
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(fs::file_size(r.text), 0u);
}

TEST_F(TempPdf, FolderWithoutTrailingSlashIsJoinedWithOne) {
  // Removing the trailing '/' makes write_temp_pdf add exactly one.
  std::string bare = folder.substr(0, folder.size() - 1);
  BodyResult r = write_temp_pdf(bare, kPreviewPrefix, bytes_of("x"), kPreviewTexts);
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text.rfind(folder + "cheque_preview_", 0), 0u) << r.text;
}

TEST_F(TempPdf, CreateErrorsNameTheStepAndTheSystemError) {
  // A regular file used as a folder makes creation fail with ENOTDIR rather than ENOENT.
  std::ofstream(scratch.path() / "a file") << "x";
  struct Case {
    std::string folder;
    const FileTexts* texts;
    const char* error;
  } cases[] = {
      {scratch.str() + "/missing/", &kPrintTexts,
       "Failed to create temporary print file: No such file or directory (os error 2)"},
      {scratch.str() + "/missing/", &kPreviewTexts,
       "Failed to create temporary preview file: No such file or directory (os error 2)"},
      {scratch.str() + "/a file/", &kPrintTexts, "Failed to create temporary print file: Not a directory (os error 20)"},
  };
  for (const auto& c : cases) {
    BodyResult r = write_temp_pdf(c.folder, kJobPrefix, bytes_of("x"), *c.texts);
    // The expected text is the step's text, then the system message, then "(os error N)".
    EXPECT_EQ(r, BodyResult::failure(c.error)) << c.folder;
  }
}

// A file of theirs, a link or a second name under a coming name would receive the cheque; a FIFO
// would hold the command until someone reads it. Each name is passed over, and left as it was.
TEST_F(TempPdf, WhatLiesUnderAComingNameIsPassedOverAndLeftAlone) {
  // Links planted under the names point at this file outside the folder, and its contents must
  // still be kTheirs afterwards.
  const std::string outside = scratch.str() + "/outside";
  for (auto kind : plants::kPlants) {
    SCOPED_TRACE(plants::plant_name(kind));
    // The folder is rebuilt for each kind, so nothing planted for an earlier kind remains.
    fs::remove_all(folder);
    fs::create_directory(folder);
    { std::ofstream(outside) << plants::kTheirs; }
    const plants::ComingNames coming;
    for (int i = 0; i < coming.count; ++i) plants::plant(kind, folder + coming.name(kJobPrefix, i), outside);
    // The exact path is expected only if the clock had not passed the last planted name before the
    // call. Otherwise the function may start beyond every planted name.
    const bool still_coming = timestamp_millis() < coming.first + coming.count;
    BodyResult r = write_temp_pdf(folder, kJobPrefix, bytes_of("cheque"), kPrintTexts);
    ASSERT_TRUE(r.ok) << r.text;
    if (still_coming) EXPECT_EQ(r.text, folder + coming.after(kJobPrefix));
    EXPECT_EQ(read_file(r.text), "cheque");
    // Every planted entry is checked after the call to be exactly as it was planted.
    for (int i = 0; i < coming.count; ++i) plants::expect_as_planted(kind, folder + coming.name(kJobPrefix, i), outside);
  }
}

// Twenty calls in a row will mostly share a millisecond. Reading each path back proves that a
// later call took the next free name and did not write over an earlier file.
TEST_F(TempPdf, TwoFilesInOneMillisecondKeepTheirOwnBytes) {
  std::vector<std::string> paths;
  for (int i = 0; i < 20; ++i) {
    BodyResult r = write_temp_pdf(folder, kDialogPrefix, bytes_of(std::to_string(i)), kPrintTexts);
    ASSERT_TRUE(r.ok) << r.text;
    paths.push_back(r.text);
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(read_file(paths[i]), std::to_string(i)) << paths[i];
}

TEST_F(TempPdf, NamesRunOutAfterTheLastOneTried) {
  // The 3000 names beyond kNamesTried cover the milliseconds that pass while the links are planted
  // and the call begins.
  const plants::ComingNames coming{timestamp_millis(), kNamesTried + 3000};
  // The links dangle ("nowhere" does not exist), yet each still occupies its name.
  for (int i = 0; i < coming.count; ++i) fs::create_symlink("nowhere", folder + coming.name(kJobPrefix, i));
  // If planting took longer than kNamesTried milliseconds, the function's first name would lie
  // among the later ones and the result would not be the failure expected here, so the test is
  // skipped.
  if (timestamp_millis() >= coming.first + kNamesTried) GTEST_SKIP() << "planting took longer than the names tried";
  EXPECT_EQ(write_temp_pdf(folder, kJobPrefix, bytes_of("x"), kPrintTexts),
            BodyResult::failure("Failed to create temporary print file: File exists (os error 17)"));
}

// A descriptor whose writes and flushes behave as each case says.
struct FakeIo {
  // Past the end of the plan each write takes everything offered. Every call, including a failing
  // one, moves on to the next entry.
  static inline std::vector<ssize_t> writes;  // per call: -errno, 0, or the most bytes to take
  static inline std::size_t calls = 0;
  static inline int fsync_errno = 0;

  static ssize_t write(int fd, const void* data, std::size_t size) {
    ssize_t plan = calls < writes.size() ? writes[calls] : static_cast<ssize_t>(size);
    ++calls;
    // A negative entry acts as a failed call, setting errno and returning -1. For example, -ENOSPC
    // yields errno ENOSPC.
    if (plan < 0) {
      errno = static_cast<int>(-plan);
      return -1;
    }
    // The real write runs, capped at the plan, so the file on disk holds exactly what was accepted
    // and the kept contents can be checked. A plan of 0 stores nothing and returns 0.
    return ::write(fd, data, std::min(size, static_cast<std::size_t>(plan)));
  }
  // The descriptor is not flushed; only the planned outcome is reported.
  static int fsync(int) {
    if (fsync_errno == 0) return 0;
    errno = fsync_errno;
    return -1;
  }
  // Resets the plan and the call count, so it must be called anew for each write_temp_pdf call.
  // Tests that use it cannot run at the same time.
  static FileIo io(std::vector<ssize_t> plan, int fsync_err = 0) {
    writes = std::move(plan);
    calls = 0;
    fsync_errno = fsync_err;
    return {write, fsync};
  }
};

// Traces: two EINTRs followed by the end of the plan still store all ten bytes, so interrupted
// writes are retried. Ten one-byte writes show that short writes are continued. A write of 4
// followed by ENOSPC leaves "0123" and returns the write text. A write of 3 followed by 0 leaves
// "012" and returns "failed to write whole buffer". A failed flush comes after all ten bytes are
// written.
TEST_F(TempPdf, WriteAndSyncFailuresKeepThePartFileAndAnswerTheirText) {
  struct Case {
    const char* what;
    std::vector<ssize_t> writes;
    int fsync_err;
    const FileTexts* texts;
    bool ok;
    const char* error;
    std::string kept;
  } cases[] = {
      {"interrupted, then whole", {-EINTR, -EINTR}, 0, &kPrintTexts, true, "", "0123456789"},
      {"one byte at a time", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, &kPrintTexts, true, "", "0123456789"},
      {"disk full after four", {4, -ENOSPC}, 0, &kPrintTexts, false,
       "Failed to write PDF print data: No space left on device (os error 28)", "0123"},
      {"disk full, preview", {-ENOSPC}, 0, &kPreviewTexts, false,
       "Failed to write preview PDF: No space left on device (os error 28)", ""},
      {"a write that stores nothing", {3, 0}, 0, &kPrintTexts, false,
       "Failed to write PDF print data: failed to write whole buffer", "012"},
      {"flush fails", {}, EIO, &kPrintTexts, false, "Failed to sync PDF print data: Input/output error (os error 5)",
       "0123456789"},
      {"flush fails, preview", {}, ENOSPC, &kPreviewTexts, false,
       "Failed to sync preview PDF: No space left on device (os error 28)", "0123456789"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    fs::create_directory(folder);
    BodyResult r = write_temp_pdf(folder, kDialogPrefix, bytes_of("0123456789"), *c.texts, FakeIo::io(c.writes, c.fsync_err));
    EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.text;
    if (!c.ok) EXPECT_EQ(r.text, c.error) << c.what;
    // The file stays in every case, as far as it was written.
    std::vector<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
    // Exactly one file remains: a failure neither deletes the file nor leaves a second one.
    ASSERT_EQ(files.size(), 1u) << c.what;
    EXPECT_EQ(read_file(files[0]), c.kept) << c.what;
  }
}

class EngineFile : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  std::string folder = scratch.str() + "/";
  // The path is spelled out here rather than built from kEngineFileName.
  std::string engine = folder + "Vantrel_PrinterEngine.exe";
  // A tiny shell script serves as the image, so its bytes can be compared directly.
  std::vector<std::uint8_t> image = bytes_of("#!/bin/sh\nexit 0\n");

  // Masked to the permission bits, so file-type bits do not affect the comparison.
  fs::perms perms() const { return fs::status(engine).permissions() & fs::perms::all; }
};

TEST_F(EngineFile, MissingIsWrittenByteForByteExecutableByUsOnly) {
  auto r = ensure_print_engine(folder, ENGINE_IMAGE);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), engine);
  EXPECT_EQ(fs::file_size(engine), ENGINE_IMAGE_SIZE);
  // What the executable carries is the engine program the build made.
  EXPECT_EQ(read_file(engine), read_file(VANTREL_ENGINE_PROGRAM));
  // owner_all is 0700: read, write and execute for the owner only.
  EXPECT_EQ(perms(), fs::perms::owner_all);
}

// The same-size case shows that matching the length is not enough. The last two cases hold the
// image's exact bytes, so only the mode differs, and that alone triggers a rewrite.
TEST_F(EngineFile, AnythingButTheImageIsReplaced) {
  struct Case {
    const char* what;
    std::string old;
    fs::perms mode;
  } cases[] = {
      {"shorter", "stale", fs::perms::owner_all},
      {"longer", std::string(500, 'x'), fs::perms::owner_all},
      {"empty", "", fs::perms::owner_all},
      {"same size, other bytes (another build)", std::string(image.size(), 'z'), fs::perms::owner_all},
      {"the image with a loose mode", std::string(image.begin(), image.end()), fs::perms(0755)},
      {"the image, not executable", std::string(image.begin(), image.end()), fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& c : cases) {
    fs::remove(engine);
    { std::ofstream(engine, std::ios::binary) << c.old; }
    fs::permissions(engine, c.mode);
    auto r = ensure_print_engine(folder, image);
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error();
    EXPECT_EQ(read_file(engine), "#!/bin/sh\nexit 0\n") << c.what;
    EXPECT_EQ(perms(), fs::perms::owner_all) << c.what;
  }
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

// The open stream keeps the old file's inode. After a rename it still reads "old engine", which it
// would not if the file had been rewritten in place.
TEST_F(EngineFile, ReplacedByRenameSoARunningCopyKeepsItsOwn) {
  { std::ofstream(engine, std::ios::binary) << "old engine"; }
  // What an engine started earlier (or another copy of the application) has open.
  std::ifstream running(engine, std::ios::binary);
  ASSERT_TRUE(ensure_print_engine(folder, image).ok());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(running), {}), "old engine");
  EXPECT_EQ(read_file(engine), "#!/bin/sh\nexit 0\n");
}

// A FIFO would hold the look at the file; a second name would let the file change after the look.
TEST_F(EngineFile, AFifoOrAFileWithASecondNameIsReplacedAndLeftAsItWas) {
  const std::string outside = scratch.str() + "/outside";
  // Both kinds defeat a look at the contents: opening a FIFO for reading blocks until a writer
  // comes, and a second name lets the file change afterwards. The hard link carries the image's
  // exact bytes and mode, so only its link count marks it out.
  for (auto kind : {plants::Plant::fifo, plants::Plant::hard_link}) {
    SCOPED_TRACE(plants::plant_name(kind));
    fs::remove(engine);
    { std::ofstream(outside, std::ios::binary) << std::string(image.begin(), image.end()); }
    fs::permissions(outside, fs::perms::owner_all);
    if (kind == plants::Plant::fifo) plants::plant(kind, engine, outside);
    else ASSERT_EQ(link(outside.c_str(), engine.c_str()), 0);  // the image itself, under a second name
    auto r = ensure_print_engine(folder, image);
    ASSERT_TRUE(r.ok()) << r.error();
    struct stat st;
    // lstat, so a link left at the name would show as a link and not be followed.
    ASSERT_EQ(lstat(engine.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A single link means the engine is a fresh file, no longer shared with outside.
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(read_file(engine), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(read_file(outside), "#!/bin/sh\nexit 0\n");
    fs::remove(outside);
  }
}

// The write time is moved back an hour. Any rewrite or rename would change the inode or the time
// stamp, so both staying equal shows the current image was not touched.
TEST_F(EngineFile, TheCurrentImageIsLeftAlone) {
  ASSERT_TRUE(ensure_print_engine(folder, image).ok());
  auto stamp = fs::last_write_time(engine) - std::chrono::hours(1);
  fs::last_write_time(engine, stamp);
  struct stat before, after;
  ASSERT_EQ(stat(engine.c_str(), &before), 0);
  auto r = ensure_print_engine(folder, image);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(stat(engine.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(fs::last_write_time(engine), stamp);
}

// The folder is ours: what another put under the engine's name is replaced by rename, which
// never writes through a link.
TEST_F(EngineFile, WhatIsNotOursIsReplacedWithoutTouchingWhatItPointsTo) {
  // elsewhere sits beside folder in the same scratch directory, which is why the final entry count
  // is 2 when it exists.
  const std::string elsewhere = scratch.str() + "/elsewhere";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to a file", [&] { std::ofstream(elsewhere) << "theirs"; fs::create_symlink(elsewhere, engine); }},
      {"a link to the image's copy", [&] {
         { std::ofstream(elsewhere, std::ios::binary) << "#!/bin/sh\nexit 0\n"; }
         fs::permissions(elsewhere, fs::perms::owner_all);
         fs::create_symlink(elsewhere, engine);
       }},
      {"a dangling link", [&] { fs::create_symlink(elsewhere, engine); }},
      {"another user's file",
       [&] {
         std::ofstream(engine) << "theirs";
         // Giving the file to uid 4242 needs the privilege to chown.
         ASSERT_EQ(chown(engine.c_str(), 4242, 4242), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(engine);
    fs::remove(elsewhere);
    c.make();
    // Only read when it exists; the dangling case leaves nothing to compare.
    const std::string before = fs::exists(elsewhere) ? read_file(elsewhere) : "";
    auto r = ensure_print_engine(folder, image);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_FALSE(fs::is_symlink(engine));
    EXPECT_EQ(read_file(engine), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(fs::status(engine).permissions() & fs::perms::all, fs::perms::owner_all);
    struct stat st;
    ASSERT_EQ(stat(engine.c_str(), &st), 0);
    // The replacement belongs to the effective user running the test.
    EXPECT_EQ(st.st_uid, geteuid());
    if (fs::exists(elsewhere)) EXPECT_EQ(read_file(elsewhere), before);
    // Nothing is left beside it but what was there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), fs::exists(elsewhere) ? 2 : 1);
  }
}

// An empty directory at the name cannot be renamed over by a file, but it can be looked at, so the
// result is success and the directory stays as it was.
TEST_F(EngineFile, WhatCannotBeWrittenDecidesByTheSecondLook) {
  // A directory in its place can be looked at, so it counts as usable (its start fails later).
  fs::create_directory(engine);
  auto dir = ensure_print_engine(folder, image);
  EXPECT_TRUE(dir.ok());
  EXPECT_TRUE(fs::is_directory(engine));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);

  // In a missing folder the write fails with ENOENT and nothing lies at the name, so that errno is
  // the one returned.
  auto missing = ensure_print_engine(scratch.str() + "/missing/", image);
  EXPECT_EQ(missing.error(), ENOENT);
}

}  // namespace
}  // namespace vantrel::printing
