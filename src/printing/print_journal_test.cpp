#include "print_journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>

#include "test_scratch.h"

namespace vantrel::printing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

JournalEntry entry(const std::string& id) {
  return {id, {{"payee", "A. Perera"}, {"amount", 1250.5}}, "Office", "2026-12-16T10:00:00.000Z", {}, false};
}

std::vector<std::string> ids(const std::vector<JournalEntry>& entries) {
  std::vector<std::string> found;
  for (const auto& e : entries) found.push_back(e.id);
  return found;
}

class Journal : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  fs::path file = scratch.path() / "prints.json";
};

// What a later start finds, after each way a print can end in this one.
TEST_F(Journal, ALaterStartFindsThePrintedAndTheUnansweredUntilSettled) {
  struct Case {
    const char* what;
    void (*run)(PrintJournal&);
    std::vector<std::string> found;  // by a later start
    bool printed;
  } cases[] = {
      {"printed, the record not stored", [](PrintJournal& j) { j.answered("p1", true); }, {"p1"}, true},
      {"printed and stored", [](PrintJournal& j) { j.answered("p1", true), j.settled("p1"); }, {}, false},
      {"not printed", [](PrintJournal& j) { j.answered("p1", false); }, {}, false},
      {"no answer before the end", [](PrintJournal&) {}, {"p1"}, false},
      // The page may only settle a print once its answer came.
      {"settled before its answer", [](PrintJournal& j) { j.settled("p1"); }, {"p1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    {
      PrintJournal run(file);
      ASSERT_EQ(run.begun(entry("p1")), "");
      c.run(run);
    }
    PrintJournal later(file);
    const auto found = later.unsettled();
    EXPECT_EQ(ids(found), c.found);
    if (!found.empty()) {
      EXPECT_EQ(found[0].printed, c.printed);
      EXPECT_EQ(found[0].cheque, entry("p1").cheque);
      EXPECT_EQ(found[0].printer, "Office");
      EXPECT_EQ(found[0].answered_at.empty(), !c.printed);
    }
    // Settled by the later start: gone for the one after.
    for (const auto& id : c.found) later.settled(id);
    EXPECT_TRUE(PrintJournal(file).unsettled().empty());
  }
}

// A print of this process still waiting for its answer is not offered to a page: it is not yet
// either printed or unanswered.
TEST_F(Journal, APrintOnItsWayIsNotOfferedAndIsWaitedFor) {
  PrintJournal journal(file);
  ASSERT_EQ(journal.begun(entry("p1")), "");
  EXPECT_TRUE(journal.unsettled().empty());
  EXPECT_FALSE(journal.wait_for_answers(0ms));
  auto waited = std::async(std::launch::async, [&] { return journal.wait_for_answers(600s); });
  journal.answered("p1", true);
  EXPECT_TRUE(waited.get());
  EXPECT_EQ(ids(journal.unsettled()), std::vector<std::string>{"p1"});
}

TEST_F(Journal, AnUnreadableJournalIsKeptAsideNeverDropped) {
  std::ofstream(file) << "{\"prints\": [";
  std::vector<std::string> lines;
  PrintJournal journal(file, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(journal.unsettled().empty());
  EXPECT_TRUE(fs::exists(file.string() + ".unreadable"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not be read"), std::string::npos) << lines[0];
}

// The disk full as the print starts: the space the journal holds back lets it keep the print.
TEST_F(Journal, AFullDiskStillTakesThePrint) {
  const fs::path disk = scratch.path() / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  {
    PrintJournal journal(disk / "prints.json");
    // Fill what is left.
    std::ofstream fill(disk / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
    fill.close();
    EXPECT_EQ(journal.begun(entry("p1")), "");
    journal.answered("p1", true);
  }
  PrintJournal later(disk / "prints.json");
  EXPECT_EQ(ids(later.unsettled()), std::vector<std::string>{"p1"});
  umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(Journal, NoRoomAtAllRefusesThePrintSayingWhy) {
  const fs::path disk = scratch.path() / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  // Full before the journal could hold anything back.
  {
    std::ofstream fill(disk / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
  }
  PrintJournal journal(disk / "prints.json");
  EXPECT_EQ(journal.begun(entry("p1")), "No space left on device (os error 28)");
  EXPECT_TRUE(journal.unsettled().empty());
  umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace vantrel::printing
