#include "folder_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <spawn.h>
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
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock = FolderLock::take(file);
    char c = lock.state() == State::held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 'y');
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
