/*
 * Tests the process runner: run_and_capture starts a command, reads its standard output and error
 * to the end and reports how it ended, optionally under a time bound, while start_detached starts
 * one without waiting and can hand its end to a callback. Most cases run sh -c scripts through
 * run_sh and check the Finished fields: exit code or signal, captured bytes, time-out, and the
 * errno of a failed start. Several also check that no unreaped child is left behind.
 */
#include "process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_scratch.h"

namespace vantrel::os {
namespace {

using namespace std::chrono_literals;

// Splits at each NUL and drops text after the last one, so "a\0\0b" gives {"a", ""}: the first NUL
// ends "a", the second ends an empty piece, and "b" has no NUL after it.
std::vector<std::string> split_nul(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\0') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// A failed start is recorded as a non-fatal test failure, and a default Finished comes back so the
// caller can go on checking.
Finished run_sh(const std::string& script, std::optional<std::chrono::milliseconds> bound = std::nullopt) {
  auto r = run_and_capture({"sh", {"-c", script}}, bound);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : Finished{};
}

TEST(RunAndCapture, ArgumentsArriveOneByOneUnchanged) {
  const std::vector<std::vector<std::string>> cases = {
      {"plain"},
      {"two words", "tab\there"},
      {"\"quoted\"", "it's", "back\\slash\\", "\\\"mixed\\\""},
      {"-print-to", "--help", "-"},
      {"", "after empty"},
      {"$HOME", "`id`", "a;b|c&d>e", "*"},
      {"Büro drucker ✓", "line\nbreak"},
  };
  for (const auto& args : cases) {
    // printf reuses its format for each remaining argument, so every argument comes back followed
    // by a NUL, and an empty argument gives a lone NUL that split_nul turns into "".
    std::vector<std::string> argv = {"%s\\0"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = run_and_capture({"printf", argv});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(split_nul(r.value().out), args);
  }
}

TEST(RunAndCapture, StartFailuresAnswerTheErrno) {
  struct Case {
    Command command;
    int err;
  } cases[] = {
      {{"vantrel-no-such-program", {}}, ENOENT},
      {{"/nonexistent/folder/program", {}}, ENOENT},
      {{"/", {}}, EACCES},
      {{"printf", {std::string("name\0tail", 9)}}, EINVAL},
      {{std::string("printf\0x", 8), {}}, EINVAL},
  };
  // A directory as the program must answer EACCES, and a NUL inside the program name or an
  // argument, which exec cannot pass, must answer EINVAL.
  for (const auto& c : cases) {
    auto r = run_and_capture(c.command);
    ASSERT_FALSE(r.ok()) << c.command.program;
    EXPECT_EQ(r.error(), c.err) << c.command.program;
  }
  EXPECT_EQ(testing::zombie_children(), 0);
}

TEST(RunAndCapture, ExitCodesAndSignalsToldApart) {
  struct Case {
    const char* script;
    bool exited;
    int code;
    int signal;
    bool succeeded;
  } cases[] = {
      {"exit 0", true, 0, 0, true},
      {"exit 3", true, 3, 0, false},
      {"exit 255", true, 255, 0, false},
      {"kill -KILL $$", false, -1, SIGKILL, false},
      {"kill -PIPE $$", false, -1, SIGPIPE, false},
  };
  // kill with $$ signals the shell itself, so that child ends by signal with exit_code -1, while a
  // normal exit leaves signal 0; only exit 0 counts as succeeded.
  for (const auto& c : cases) {
    Finished f = run_sh(c.script);
    EXPECT_EQ(f.exited, c.exited) << c.script;
    EXPECT_EQ(f.exit_code, c.code) << c.script;
    EXPECT_EQ(f.signal, c.signal) << c.script;
    EXPECT_EQ(f.succeeded(), c.succeeded) << c.script;
  }
}

TEST(RunAndCapture, ReadsBothPipesTogether) {
  // Standard error first: a reader that waits for the end of standard output would deadlock.
  Finished f = run_sh("head -c 3000000 /dev/zero >&2; printf out; head -c 3000000 /dev/zero; printf err >&2");
  // Each stream holds 3000000 zero bytes plus three letters: standard output starts with "out" and
  // standard error ends with "err".
  EXPECT_EQ(f.out.size(), 3000003u);
  EXPECT_EQ(f.err.size(), 3000003u);
  EXPECT_EQ(f.out.substr(0, 3), "out");
  EXPECT_EQ(f.err.substr(f.err.size() - 3), "err");
}

TEST(RunAndCapture, ChildGetsNullInputAndNoneOfOurDescriptors) {
  int leaked = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(leaked, 3);
  // $$ is the shell's own pid, so the check looks at the shell's descriptors; cat reads standard
  // input to its end, which /dev/null gives at once.
  std::string script = "readlink /proc/self/fd/0; [ -e /proc/$$/fd/" + std::to_string(leaked) + " ] && echo leaked; cat";
  Finished f = run_sh(script);
  close(leaked);
  EXPECT_EQ(f.out, "/dev/null\n");
}

TEST(RunAndCapture, IgnoredSignalsAreResetInTheChild) {
  // An ignored disposition survives exec, so ignoring SIGPIPE here tests that the runner resets it
  // in the child; the old handler is put back right after the run.
  auto old = signal(SIGPIPE, SIG_IGN);
  Finished f = run_sh("grep SigIgn /proc/self/status");
  signal(SIGPIPE, old);
  ASSERT_EQ(f.out.rfind("SigIgn:\t", 0), 0u) << f.out;
  // The SigIgn field is a hex mask in which bit n-1 stands for signal n.
  unsigned long long ignored = std::stoull(f.out.substr(8), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << f.out;
}

TEST(RunAndCapture, BoundKillsAndReapsTheChildAndItsGroup) {
  const char* scripts[] = {
      "echo started; sleep 30",                          // holds the pipes open
      "exec >/dev/null 2>&1; sleep 30",                  // closed them, still running
      "sleep 30 & echo $! ; wait",                       // a grandchild of its own
  };
  // Each script must be cut by the 300 ms bound long before its 30 s sleep: the second has closed
  // its pipes, so their end says nothing about the process, and the third leaves a grandchild.
  for (const char* script : scripts) {
    auto begun = std::chrono::steady_clock::now();
    Finished f = run_sh(script, 300ms);
    auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_TRUE(f.timed_out) << script;
    EXPECT_FALSE(f.succeeded()) << script;
    EXPECT_LT(took, 10s) << script;  // ended by the bound, not by the sleep
    EXPECT_EQ(testing::zombie_children(), 0) << script;
  }
  // The grandchild was in the killed group.
  Finished last = run_sh("sleep 30 & echo $! ; wait", 300ms);
  ASSERT_FALSE(last.out.empty());
  pid_t grandchild = std::stoi(last.out);
  bool gone = false;
  // Signal 0 only probes the pid; up to 200 probes 10 ms apart give the killed group about two
  // seconds to disappear.
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = kill(grandchild, 0) != 0;
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone);
}

TEST(RunAndCapture, FastChildWithinTheBoundIsNotCut) {
  Finished f = run_sh("echo ready; exit 4", 10s);
  EXPECT_FALSE(f.timed_out);
  EXPECT_EQ(f.out, "ready\n");
  EXPECT_EQ(f.exit_code, 4);
}

TEST(StartDetached, StartsWithoutWaitingAndReapsTheChild) {
  testing::ScratchDir dir;
  auto gate = dir.path() / "gate";
  auto marker = dir.path() / "done";
  ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
  // The child blocks on the gate until we open it, so it is surely still running when we return.
  ASSERT_EQ(start_detached({"sh", {"-c", "read x < \"$1\"; echo > \"$2\"", "sh", gate.string(), marker.string()}}), 0);
  // After the script, "sh" becomes $0 and the gate and marker $1 and $2; the marker cannot exist
  // yet, as the shell is still opening the FIFO.
  EXPECT_FALSE(std::filesystem::exists(marker));
  { std::ofstream(gate) << "go\n"; }
  bool ended = false;
  // Polls up to 1000 times 10 ms apart, about ten seconds, for the marker and for the detached
  // child to have been reaped.
  for (int i = 0; i < 1000 && !ended; ++i) {
    ended = std::filesystem::exists(marker) && testing::zombie_children() == 0;
    if (!ended) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(ended);
}

TEST(StartDetached, StartFailuresAnswerTheErrno) {
  EXPECT_EQ(start_detached({"vantrel-no-such-program", {}}), ENOENT);
  EXPECT_EQ(start_detached({"true", {std::string("a\0b", 3)}}), EINVAL);
  EXPECT_EQ(testing::zombie_children(), 0);
}

// The end is told once the child is gone, even while a program it left behind holds its standard
// error open.
TEST(StartDetached, TellsHowTheChildEndedAndWhatItSaid) {
  struct Case {
    const char* script;
    bool exited;
    int code_or_signal;
    std::string said;
  } cases[] = {
      {"echo one >&2; echo two >&2; exit 7", true, 7, "one\ntwo\n"},
      {"echo bye >&2; /bin/sleep 299 & exit 0", true, 0, "bye\n"},
      {"kill -9 $$", false, 9, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::promise<Finished> told;
    auto end = told.get_future();
    // In the second case a background sleep keeps standard error open for 299 s, so the 60 s wait
    // passes only if the end is told when the shell itself exits.
    ASSERT_EQ(start_detached({"sh", {"-c", c.script}}, [&told](const Finished& f) { told.set_value(f); }), 0);
    ASSERT_EQ(end.wait_for(60s), std::future_status::ready);
    const Finished f = end.get();
    EXPECT_EQ(f.exited, c.exited);
    EXPECT_EQ(c.exited ? f.exit_code : f.signal, c.code_or_signal);
    EXPECT_EQ(f.err, c.said);
  }
  // Ends the sleep the second case left behind; "; true" keeps pkill's status out of the result.
  run_sh("pkill -x -f '/bin/sleep 299'; true", 10s);
}

}  // namespace
}  // namespace vantrel::os
