#include "folder_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_scratch.h"

extern char** environ;

namespace vantrel::os {
namespace {

namespace fs = std::filesystem;
using State = FolderLock::State;

std::string text_of(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process that holds the lock on `file` until it is killed; -1 when it could not take it.
pid_t hold_in_child(const fs::path& file) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    FolderLock lock = FolderLock::take(file);
    char c = lock.state() == State::held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  const bool held = child > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
  close(ready[0]);
  if (child > 0 && !held) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return held ? child : -1;
}

TEST(FolderLock, OneHolderAtATimeAndTheNextOneOnceItGoes) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "data" / "lk.vantrel.desktop" / "instance.lock";
  {
    FolderLock first = FolderLock::take(file);
    ASSERT_EQ(first.state(), State::held) << first.error();
    EXPECT_EQ(text_of(file), std::to_string(getpid()) + "\n");
    FolderLock second = FolderLock::take(file);
    EXPECT_EQ(second.state(), State::busy);
    EXPECT_EQ(second.holder(), getpid());
    // The busy look leaves the holder's lock and record as they were.
    EXPECT_EQ(FolderLock::take(file).state(), State::busy);
    EXPECT_EQ(text_of(file), std::to_string(getpid()) + "\n");
  }
  EXPECT_EQ(FolderLock::take(file).state(), State::held);
}

TEST(FolderLock, AKilledHolderLeavesNoLock) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  const pid_t child = hold_in_child(file);
  ASSERT_GT(child, 0);
  FolderLock busy = FolderLock::take(file);
  EXPECT_EQ(busy.state(), State::busy);
  EXPECT_EQ(busy.holder(), child);

  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  FolderLock after = FolderLock::take(file);
  EXPECT_EQ(after.state(), State::held) << after.error();
  EXPECT_EQ(text_of(file), std::to_string(getpid()) + "\n");
}

TEST(FolderLock, AChildProgramDoesNotKeepTheLock) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  pid_t child = -1;
  {
    FolderLock lock = FolderLock::take(file);
    ASSERT_EQ(lock.state(), State::held);
    // Started while the lock is held and still running after it has gone, as a viewer may.
    char sleep[] = "sleep", long_time[] = "600";
    char* argv[] = {sleep, long_time, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  }
  FolderLock again = FolderLock::take(file);
  EXPECT_EQ(again.state(), State::held) << again.error();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// A process id in the file is named only when that process holds the lock: the record may be
// a killed copy's, read before the new holder wrote its own.
TEST(FolderLock, TheHolderIsNamedOnlyWhenSeenHoldingTheFile) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  const pid_t holder = hold_in_child(file);
  ASSERT_GT(holder, 0);
  pid_t bystander = -1;  // a running process that has nothing to do with the file
  char sleep[] = "sleep", long_time[] = "600";
  char* argv[] = {sleep, long_time, nullptr};
  ASSERT_EQ(posix_spawnp(&bystander, "sleep", nullptr, nullptr, argv, environ), 0);

  struct Case {
    std::string record;
    pid_t named;
    bool running = false, closing = false;
  } cases[] = {
      {std::to_string(holder) + "\n", holder},
      {std::to_string(holder) + " running\n", holder, true},
      {std::to_string(holder) + " closing\n", holder, false, true},
      {std::to_string(bystander) + "\n", 0},
      {std::to_string(bystander) + " running\n", 0},
      {std::to_string(bystander) + " closing\n", 0},  // a killed copy's record names nobody closing
      {std::to_string(holder) + " running closing\n", 0},
      {std::to_string(getpid()) + "\n", 0},  // this process has the file open, but not locked
      {"", 0},
      {"12x\n", 0},
      {std::to_string(holder) + " closing now\n", 0},
  };
  for (const auto& k : cases) {
    std::ofstream(file, std::ios::trunc) << k.record;
    FolderLock busy = FolderLock::take(file);
    EXPECT_EQ(busy.state(), State::busy) << k.record;
    EXPECT_EQ(busy.holder(), k.named) << k.record;
    EXPECT_EQ(busy.holder_running(), k.running) << k.record;
    EXPECT_EQ(busy.holder_closing(), k.closing) << k.record;
  }
  kill(holder, SIGKILL);
  kill(bystander, SIGKILL);
  waitpid(holder, nullptr, 0);
  waitpid(bystander, nullptr, 0);
}

// A holder says when its start-up is done and when it is closing, and keeps the lock until it
// lets go or ends; one that lets go leaves an empty record.
TEST(FolderLock, AHolderSaysItIsRunningThenClosingAndALetGoOneLeavesAnEmptyRecord) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  FolderLock lock = FolderLock::take(file);
  ASSERT_EQ(lock.state(), State::held) << lock.error();
  FolderLock starting = FolderLock::take(file);
  EXPECT_EQ(starting.state(), State::busy);
  EXPECT_EQ(starting.holder(), getpid());
  EXPECT_FALSE(starting.holder_running());
  EXPECT_FALSE(starting.holder_closing());
  lock.mark_running();
  EXPECT_EQ(text_of(file), std::to_string(getpid()) + " running\n");
  FolderLock running = FolderLock::take(file);
  EXPECT_EQ(running.state(), State::busy);
  EXPECT_TRUE(running.holder_running());
  EXPECT_FALSE(running.holder_closing());
  lock.mark_closing();
  EXPECT_EQ(text_of(file), std::to_string(getpid()) + " closing\n");
  FolderLock closing = FolderLock::take(file);
  EXPECT_EQ(closing.state(), State::busy);
  EXPECT_EQ(closing.holder(), getpid());
  EXPECT_TRUE(closing.holder_closing());
  EXPECT_FALSE(closing.holder_running());
  lock.release();
  EXPECT_EQ(text_of(file), "");
  EXPECT_EQ(FolderLock::take(file).state(), State::held);
}

// A sync or backup tool, or a tidy-up, removes or replaces the file while a copy holds it.
TEST(FolderLock, RenewLocksTheFileNowAtTheName) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  enum class Change { none, removed, replaced, replaced_and_locked };
  struct Case {
    const char* name;
    Change change;
    FolderLock::Renewal renewal;
    bool running = false;  // the holder's start-up done: the new file says so too
  } cases[] = {
      {"untouched", Change::none, FolderLock::Renewal::kept},
      {"removed", Change::removed, FolderLock::Renewal::retaken},
      {"replaced", Change::replaced, FolderLock::Renewal::retaken},
      {"replaced, and the new file locked by another", Change::replaced_and_locked, FolderLock::Renewal::lost},
      {"untouched, running", Change::none, FolderLock::Renewal::kept, true},
      {"replaced, running", Change::replaced, FolderLock::Renewal::retaken, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    FolderLock lock = FolderLock::take(file);
    ASSERT_EQ(lock.state(), State::held) << lock.error();
    if (c.running) lock.mark_running();
    if (c.change == Change::removed) fs::remove(file);
    if (c.change >= Change::replaced) {
      std::ofstream(dir.path() / "synced") << "4321\n";
      fs::rename(dir.path() / "synced", file);
    }
    std::optional<FolderLock> other;
    if (c.change == Change::replaced_and_locked) other.emplace(FolderLock::take(file));
    EXPECT_EQ(lock.renew(), c.renewal);
    // Whoever holds the file at the name keeps the next start out.
    EXPECT_EQ(FolderLock::take(file).state(), State::busy);
    if (c.renewal != FolderLock::Renewal::lost) {
      EXPECT_EQ(text_of(file), std::to_string(getpid()) + (c.running ? " running\n" : "\n"));
    }
  }
}

// The disk is full when the copy starts: the process id cannot be written, and the lock is
// held all the same, for the copy to start and let the user at the register.
TEST(FolderLock, ARecordThatCannotBeWrittenStillHoldsTheLock) {
  testing::ScratchDir dir;
  const fs::path file = dir.path() / "instance.lock";
  std::ofstream(file) << "4321\n";  // a killed copy's record
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  if (child == 0) {
    // No byte may be written to any file: as a full disk answers, with EFBIG for ENOSPC.
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    FolderLock lock = FolderLock::take(file);
    const std::string said = (lock.state() == State::held ? "held " : "not held ") + lock.error();
    (void)!write(report[1], said.data(), said.size());
    _exit(0);
  }
  close(report[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  close(report[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(said.rfind("held cannot write " + file.string() + ": ", 0), 0u) << said;
  EXPECT_NE(said.find("(os error "), std::string::npos) << said;
  // No stale process id is left to name a holder.
  EXPECT_EQ(text_of(file), "");
}

TEST(FolderLock, FailuresNameTheFileAndTheSystemError) {
  testing::ScratchDir dir;
  std::ofstream(dir.path() / "file") << "in the way";
  fs::create_directories(dir.path() / "folder" / "instance.lock");
  struct Case {
    fs::path file;
    const char* says;
  } cases[] = {
      {dir.path() / "file" / "instance.lock", "cannot create the folder of"},
      {dir.path() / "folder" / "instance.lock", "cannot open"},
  };
  for (const auto& c : cases) {
    FolderLock lock = FolderLock::take(c.file);
    EXPECT_EQ(lock.state(), State::failed) << c.file;
    EXPECT_EQ(lock.error().rfind(std::string(c.says) + " " + c.file.string() + ": ", 0), 0u) << lock.error();
    EXPECT_NE(lock.error().find("(os error "), std::string::npos) << lock.error();
  }
}

}  // namespace
}  // namespace vantrel::os
