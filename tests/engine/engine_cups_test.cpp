// The engine's silent printing against a private CUPS server with cups-pdf queues (run by
// tests/support/with-cupsd.sh): the page must come out on the paper asked for, at 100 %.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "engine_fixture.h"
#include "foreign_queue_server.h"
#include "ipp_proxy.h"
#include "silent_server.h"

namespace vantrel::engine_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "vantrel_pdf";       // the server's default destination
constexpr const char* kClosed = "vantrel_closed";   // rejects jobs
constexpr const char* kDriven = "vantrel_driven";   // a PPD driver's whole filter chain, into a file
constexpr const char* kTrays = "vantrel_trays";     // as kDriven, two-sided, its job header naming the tray
constexpr const char* kLocked = "vantrel_locked";   // asks for a user name and password for a job
constexpr const char* kOther = "vantrel_other";     // on the second server, as kDriven
// Debian's driver for a printer that prints on both sides unless told otherwise (kTrays uses it).
constexpr const char* kDuplexPpd = "/usr/share/ppd/cupsfilters/Ricoh-PDF_Printer-PDF.ppd";
const std::string kA4 = "paper=A4,portrait,noscale";

struct OnceCase;

class EngineCups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("VANTREL_CUPS_PDF_OUT"), nullptr) << "run under tests/support/with-cupsd.sh";
    dir_ = make_temp_dir();
    // A queue that would print on Letter by default: only the job's own options keep A4 at 100 %.
    ASSERT_EQ(run_program({"lpadmin", "-p", kQueue, "-o", "PageSize=Letter"}).exit_code, 0);
    clear_printed_files(kQueue);
    ASSERT_NE(std::getenv("VANTREL_OTHER_CUPS_TCP"), nullptr) << "run beside tests/support/with-cupsd.sh -o -t";
    other_tcp_ = std::getenv("VANTREL_OTHER_CUPS_TCP");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string fixture(const std::string& name, double w_mm, double h_mm) {
    const std::string path = dir_ + "/" + name;
    write_fixture_pdf(path, w_mm, h_mm, cheque_marks());
    return path;
  }

  void expect_printed_once(const std::vector<OnceCase>& table);
  void expect_lost_answer_looked_for(bool one_request);

  std::string dir_;
  std::string other_tcp_;  // the second server, "127.0.0.1:port"
};

TEST_F(EngineCups, PrintsThePageUnscaledOnNamedAndDefaultDestinations) {
  struct Case {
    const char* label;
    std::vector<std::string> args;  // the PDF path follows
    double width_mm, height_mm;     // of the page sent and of the paper asked for
    std::vector<std::string> env = {};
  };
  // An instance of the queue, as the printer listing names it ("queue/instance").
  fs::create_directories(dir_ + "/home/.cups");
  std::ofstream(dir_ + "/home/.cups/lpoptions") << "Dest " << kQueue << "/unscaled\n";
  const Case table[] = {
      {"named", {"-print-to", kQueue, "-silent", "-print-settings", kA4}, 210, 297},
      {"default", {"-print-to-default", "-silent", "-print-settings", kA4}, 210, 297},
      {"no settings", {"-print-to-default", "-silent"}, 210, 297},
      {"leaf-sized paper", {"-print-to", kQueue, "-silent", "-print-settings", "paper=180mm x 90mm,noscale"}, 180, 90},
      {"instance", {"-print-to", std::string(kQueue) + "/unscaled", "-silent", "-print-settings", kA4}, 210, 297,
       {"HOME=" + dir_ + "/home"}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    clear_printed_files(kQueue);
    const std::string input = fixture(std::string("cheque job ") + c.label + ".pdf", c.width_mm, c.height_mm);
    auto argv = c.args;
    argv.insert(argv.begin(), VANTREL_ENGINE_PATH);
    argv.push_back(input);
    const auto run = run_program(argv, c.env);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ASSERT_TRUE(wait_for_idle_server());

    const auto files = printed_files(kQueue);
    ASSERT_EQ(files.size(), 1u);
    expect_printed_unscaled(input, files[0], c.width_mm, c.height_mm);
  }
}

// Offices keep per-use settings (a tray, a held job) in instances and lpoptions: the job carries
// them as `lp -d` would, while the page still comes out on A4 at 100 % through the driver.
TEST_F(EngineCups, CarriesTheDestinationsOptionsButKeepsThePageAsComposed) {
  const std::string q = kDriven;
  struct Case {
    const char* label;
    std::string lpoptions;
    std::vector<std::string> destination;  // the engine's first arguments
    bool held;                             // else printed unscaled on A4
  };
  const Case table[] = {
      {"instance holding its jobs", "Dest " + q + "/held job-hold-until=indefinite\n", {"-print-to", q + "/held"}, true},
      {"user's default for the queue", "Dest " + q + " job-hold-until=indefinite\n", {"-print-to", q}, true},
      {"default instance", "Default " + q + "/held job-hold-until=indefinite\n", {"-print-to-default"}, true},
      {"instance fitting to the page", "Dest " + q + "/fit fit-to-page=true\n", {"-print-to", q + "/fit"}, false},
      {"instance scaling to fit", "Dest " + q + "/scaled print-scaling=fit\n", {"-print-to", q + "/scaled"}, false},
      {"instance on other media", "Dest " + q + "/letter media=na_letter_8.5x11in PageSize=Letter\n",
       {"-print-to", q + "/letter"}, false},
      {"instance turned", "Dest " + q + "/turned orientation-requested=4 landscape\n", {"-print-to", q + "/turned"},
       false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    clear_printed_files(q);
    const std::string home = dir_ + "/home-" + std::to_string(&c - table);
    fs::create_directories(home + "/.cups");
    std::ofstream(home + "/.cups/lpoptions") << c.lpoptions;
    const std::string input = fixture("cheque.pdf", 210, 297);
    auto argv = c.destination;
    argv.insert(argv.begin(), VANTREL_ENGINE_PATH);
    argv.insert(argv.end(), {"-silent", "-print-settings", kA4, input});
    const auto run = run_program(argv, {"HOME=" + home});
    ASSERT_EQ(run.exit_code, 0) << run.output;

    if (c.held) {
      EXPECT_EQ(held_jobs(q), 1);
      cancel_all_jobs(q);
      ASSERT_TRUE(wait_for_idle_server());
      EXPECT_TRUE(printed_files(q).empty());
    } else {
      ASSERT_TRUE(wait_for_idle_server());
      const auto files = printed_files(q);
      ASSERT_EQ(files.size(), 1u);
      expect_printed_unscaled(input, files[0], 210, 297);
    }
  }
}

// A queue applies its own defaults to whatever a job leaves out, and an instance or the user's
// lpoptions may ask for copies, pages per sheet, a mirror, a page choice, banners, a booklet, a
// label, a frame, another place, both sides or the reverse order: a cheque still comes out once,
// alone and as drawn on the front of its sheet, with nothing added, and the job says so. On a
// two-sided driver a reversed order would pad the page to two and put the cheque on the back.
// The queues' defaults and the instances' options are two tables, each a test of its own.
struct OnceCase {
  const char* label;
  std::vector<std::string> queue_defaults;  // lpadmin -o NAME-default=VALUE
  std::string options;                      // of an instance "saved" of the queue
};

void EngineCups::expect_printed_once(const std::vector<OnceCase>& table) {
  // A driver that delivers its pages face up, so reverses them unless told otherwise.
  const std::string reversing = "vantrel_reversing";
  {
    std::ifstream in(kDuplexPpd);
    std::ofstream out(dir_ + "/reversing.ppd");
    std::string line;
    while (std::getline(in, line)) {
      out << line << "\n";
      if (line.starts_with("*DefaultDuplex:")) out << "*DefaultOutputOrder: Reverse\n";
    }
  }
  fs::create_directories(queue_output(reversing));
  ASSERT_EQ(run_program({"lpadmin", "-p", reversing, "-E", "-v", "file://" + queue_output(reversing) + "/job.pdf", "-P",
                         dir_ + "/reversing.ppd"})
                .exit_code,
            0);

  // Each case on every queue at once: the runs and the queues' filters need not wait on each other.
  const std::vector<std::pair<std::string, std::string>> queues = {
      {kDriven, "one-sided driver"}, {kTrays, "two-sided driver"}, {reversing, "two-sided, reversing driver"}};
  const std::string input = fixture("cheque.pdf", 210, 297);
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    const std::string home = dir_ + "/once-" + std::to_string(&c - table.data());
    fs::create_directories(home + "/.cups");
    std::ofstream lpoptions(home + "/.cups/lpoptions");
    for (const auto& [q, what] : queues) {
      clear_printed_files(q);
      for (const auto& d : c.queue_defaults) ASSERT_EQ(run_program({"lpadmin", "-p", q, "-o", d}).exit_code, 0) << d;
      if (!c.options.empty()) lpoptions << "Dest " << q << "/saved " << c.options << "\n";
    }
    lpoptions.close();
    std::vector<int> runs;
    for (const auto& [q, what] : queues) {
      const std::string destination = c.options.empty() ? q : q + "/saved";
      runs.push_back(start_program({VANTREL_ENGINE_PATH, "-print-to", destination, "-silent", "-print-settings", kA4, input},
                                   home + "/" + q + ".log", {"HOME=" + home}));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(wait_program(runs[i]), 0) << queues[i].second;
    EXPECT_TRUE(wait_for_idle_server());
    for (const auto& [q, what] : queues) {
      for (const auto& d : c.queue_defaults) {
        ASSERT_EQ(run_program({"lpadmin", "-p", q, "-R", d.substr(0, d.find('='))}).exit_code, 0) << d;
      }
    }

    for (const auto& [q, what] : queues) {
      SCOPED_TRACE(what);
      std::ifstream log(home + "/" + q + ".log");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "");
      const auto job = job_attributes(last_job_id(q), {"copies", "number-up", "job-sheets", "sides"});
      EXPECT_EQ(job.count("copies") ? job.at("copies") : "", "1");
      EXPECT_EQ(job.count("number-up") ? job.at("number-up") : "", "1");
      EXPECT_EQ(job.count("job-sheets") ? job.at("job-sheets") : "", "none,none");
      EXPECT_EQ(job.count("sides") ? job.at("sides") : "", "one-sided");
      const auto files = printed_files(q);
      ASSERT_EQ(files.size(), 1u);
      expect_printed_unscaled(input, files[0], 210, 297);
      EXPECT_FALSE(printed_two_sided(files[0]));
    }
  }
}

TEST_F(EngineCups, PrintsTheChequeOnceWhateverTheQueueAsks) {
  expect_printed_once({
      {"as the queue is", {}, ""},
      {"two per sheet by default", {"number-up-default=2"}, ""},
      {"two copies by default", {"copies-default=2"}, ""},
      {"a banner before each job", {"job-sheets-default=standard,standard"}, ""},
      {"mirrored by default", {"mirror-default=true"}, ""},
      {"even pages by default", {"page-set-default=even"}, ""},
      {"a booklet by default", {"booklet-default=on"}, ""},
      {"a label by default", {"page-label-default=VOID-COPY"}, ""},
      {"framed by default", {"page-border-default=double"}, ""},
      {"turned by default", {"landscape-default=true"}, ""},
      {"placed top left by default", {"position-default=top-left"}, ""},
      {"reversed by default", {"outputorder-default=reverse"}, ""},
      {"two-sided by default", {"sides-default=two-sided-long-edge"}, ""},
  });
}

TEST_F(EngineCups, PrintsTheChequeOnceWhateverTheInstanceAsks) {
  expect_printed_once({
      {"two per sheet in the instance", {}, "number-up=2 number-up-layout=btlr page-border=double"},
      {"mirrored in the instance", {}, "mirror=true"},
      {"even pages in the instance", {}, "page-set=even"},
      {"the second page in the instance", {}, "page-ranges=2"},
      {"three copies in the instance", {}, "copies=3 Collate=True"},
      {"a banner in the instance", {}, "job-sheets=standard"},
      {"a booklet in the instance", {}, "booklet=on booklet-signature=4"},
      {"a label in the instance", {}, "page-label=VOID-COPY"},
      {"placed bottom right in the instance", {}, "position=bottom-right"},
      {"reversed in the instance", {}, "outputorder=reverse"},
      {"reversed in the driver's words", {}, "OutputOrder=Reverse"},
      {"delivered in reverse order", {}, "page-delivery=reverse-order"},
      {"in reverse output order", {}, "output-order=reverse-order"},
      {"two-sided in the instance", {}, "sides=two-sided-long-edge"},
      {"two-sided in the driver's words", {}, "Duplex=DuplexTumble"},
  });
}

// The tray a driver is told to feed from, read from its job header ("@PJL SET TRAY = BYPASS").
std::string pjl_tray(const std::string& printed) {
  const std::string key = "@PJL SET TRAY = ";
  for (const auto& line : job_header(printed)) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return "";
}

// The major release that /etc/os-release names (VERSION_ID="13"), 0 when it names none.
int debian_release() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("VERSION_ID=")) continue;
    std::string value = line.substr(11);
    if (value.starts_with('"')) value.erase(0, 1);
    return std::atoi(value.c_str());
  }
  return 0;
}

// A cheque leaf is usually fed by hand: the tray an office keeps in an instance or in its own
// defaults reaches the printer's driver as `lp -d` takes it there, with the page still on A4 at 100 %.
TEST_F(EngineCups, FeedsFromTheTrayTheDestinationKeeps) {
  const std::string q = kTrays;
  struct Case {
    const char* label;
    std::string lpoptions;
    std::string destination;  // empty: the default destination
    const char* tray;
  };
  const Case table[] = {
      {"the queue's own tray", "", q, "ALL"},
      {"an instance on the bypass tray", "Dest " + q + "/bypass InputSlot=MultiTray\n", q + "/bypass", "BYPASS"},
      {"the user's default destination and tray", "Default " + q + " InputSlot=2Tray\n", "", "Tray2"},
      {"a tray beside other media", "Dest " + q + "/letter InputSlot=MultiTray media=Letter PageSize=Letter\n",
       q + "/letter", "BYPASS"},
      // The old form naming the tray inside the media list: Debian 12's filters leave it to the
      // queue, Debian 13's feed from it.
      {"a tray inside the media list", "Dest " + q + "/old media=A4,MultiTray\n", q + "/old",
       debian_release() >= 13 ? "BYPASS" : "ALL"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    const std::string home = dir_ + "/trays-" + std::to_string(&c - table);
    fs::create_directories(home + "/.cups");
    std::ofstream(home + "/.cups/lpoptions") << c.lpoptions;
    const std::string input = fixture("cheque.pdf", 210, 297);
    const auto printed = [&](std::vector<std::string> argv) {
      clear_printed_files(q);
      const auto run = run_program(argv, {"HOME=" + home});
      EXPECT_EQ(run.exit_code, 0) << run.output;
      EXPECT_TRUE(wait_for_idle_server());
      const auto files = printed_files(q);
      return files.size() == 1 ? files[0] : std::string();
    };

    std::vector<std::string> lp = {"lp"};
    if (!c.destination.empty()) lp.insert(lp.end(), {"-d", c.destination});
    lp.push_back(input);
    const std::string by_lp = printed(lp);
    ASSERT_FALSE(by_lp.empty());
    EXPECT_EQ(pjl_tray(by_lp), c.tray) << "as lp -d";

    std::vector<std::string> engine = {VANTREL_ENGINE_PATH};
    if (c.destination.empty()) engine.push_back("-print-to-default");
    else engine.insert(engine.end(), {"-print-to", c.destination});
    engine.insert(engine.end(), {"-silent", "-print-settings", kA4, input});
    const std::string by_engine = printed(engine);
    ASSERT_FALSE(by_engine.empty());
    EXPECT_EQ(pjl_tray(by_engine), c.tray);
    expect_printed_unscaled(input, by_engine, 210, 297);
  }
}

TEST_F(EngineCups, FailsWithoutPrintingWhatCannotBePrinted) {
  const std::string good = fixture("good.pdf", 210, 297);
  const std::string text = dir_ + "/notes.pdf";
  const std::string empty = dir_ + "/empty.pdf";
  std::ofstream(text) << "not a PDF\n";
  std::ofstream{empty};
  ASSERT_EQ(run_program({"cupsreject", kClosed}).exit_code, 0);

  struct Case {
    const char* label;
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> env = {};
  };
  const Case table[] = {
      {"unknown destination", {"-print-to", "no_such_queue", "-silent", "-print-settings", kA4, good}, 3},
      {"missing file", {"-print-to-default", "-silent", "-print-settings", kA4, dir_ + "/none.pdf"}, 2},
      {"folder for a file", {"-print-to-default", "-silent", "-print-settings", kA4, dir_}, 2},
      {"not a PDF", {"-print-to-default", "-silent", "-print-settings", kA4, text}, 2},
      {"empty file", {"-print-to", kQueue, "-silent", "-print-settings", kA4, empty}, 2},
      {"queue rejecting jobs", {"-print-to", kClosed, "-silent", "-print-settings", kA4, good}, 4},
      {"no server", {"-print-to-default", "-silent", "-print-settings", kA4, good}, 3,
       {"CUPS_SERVER=" + dir_ + "/no-server.sock"}},
      {"unknown paper setting", {"-print-to-default", "-silent", "-print-settings", "paper=letter", good}, 1},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    auto argv = c.args;
    argv.insert(argv.begin(), VANTREL_ENGINE_PATH);
    const auto run = run_program(argv, c.env);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
  }
  ASSERT_TRUE(wait_for_idle_server());
  EXPECT_TRUE(printed_files(kQueue).empty());
  EXPECT_TRUE(printed_files(kClosed).empty());
}

// A server that takes the connection and never answers must not hold the engine (and so the
// application, which waits for it): each run ends by itself with the server named, within the half
// minute the engine promises, whichever CUPS call the server stalls.
TEST_F(EngineCups, GivesUpOnAServerThatNeverAnswers) {
  const ::vantrel::testing::SilentServer server;
  const std::string input = fixture("good.pdf", 210, 297);
  const std::vector<std::vector<std::string>> heads = {
      {"-print-to", "Office"}, {"-print-to", "Office/cheque"}, {"-print-to-default"}};
  // Side by side: each run is a wait on the server, and the waits need not add up.
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::pair<int, std::string>> runs;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    auto argv = heads[i];
    argv.insert(argv.begin(), VANTREL_ENGINE_PATH);
    argv.insert(argv.end(), {"-silent", "-print-settings", kA4, input});
    const std::string log = dir_ + "/silent-" + std::to_string(i) + ".log";
    runs.emplace_back(start_program(argv, log, {"CUPS_SERVER=" + server.address()}), log);
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(heads[i].back());
    EXPECT_EQ(wait_program(runs[i].first), 6);
    std::ifstream log(runs[i].second);
    const std::string output{std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(output, "vantrel print engine: the print server " + server.address() + " did not answer\n");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

// A server that asks for a password gets none: the engine never prompts on the terminal it was
// started from, and says at once what the server wants.
TEST_F(EngineCups, RefusesAServerThatAsksForAPasswordWithoutPrompting) {
  const char* tcp = std::getenv("VANTREL_CUPS_TCP");
  ASSERT_NE(tcp, nullptr) << "run under tests/support/with-cupsd.sh -t";
  ASSERT_EQ(run_program({"lpadmin", "-p", kLocked, "-o", "printer-op-policy=password"}).exit_code, 0);
  const std::string input = fixture("cheque.pdf", 210, 297);
  const std::string server = std::string("CUPS_SERVER=") + tcp;
  std::vector<std::string> args = {VANTREL_ENGINE_PATH, "-print-to", kLocked, "-silent", "-print-settings", kA4, input};

  // Started from a terminal, as from a shell: the terminal is its controlling one.
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    putenv(const_cast<char*>(server.c_str()));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string seen;
  for (;;) {
    pollfd fd{terminal, POLLIN, 0};
    if (poll(&fd, 1, 60'000) <= 0) break;  // a hang guard only: the engine ends by itself
    char buffer[512];
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  kill(pid, SIGKILL);  // still waiting on the terminal only when it failed
  int status = 0;
  waitpid(pid, &status, 0);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << seen;
  EXPECT_EQ(seen.find("assword for"), std::string::npos) << seen;
  EXPECT_NE(seen.find(std::string("vantrel print engine: the print server ") + tcp +
                      " asks for a user name and password"),
            std::string::npos)
      << seen;
  ASSERT_TRUE(wait_for_idle_server());
  EXPECT_TRUE(printed_files(kLocked).empty());
}

// "127.0.0.1:port" as "localhost:port", the name libcups gives a connection to a loopback address:
// a printer URI naming its server otherwise is not taken for that server's.
std::string by_name(const std::string& address) { return "localhost" + address.substr(address.rfind(':')); }

// A server may name, beside its own queues, a printer that another server holds (found on the
// network, or its own queue under another of its names): the job is sent to that server, never
// onto whichever queue of the connected one has the same path.
TEST_F(EngineCups, PrintsOnAnotherServersPrinterThroughThatServer) {
  const ::vantrel::testing::ForeignQueueServer server("Remote", "ipp://" + by_name(other_tcp_) + "/printers/" + kOther);
  clear_printed_files(kOther, Server::other);
  const std::string input = fixture("cheque.pdf", 210, 297);
  const auto run = run_program({VANTREL_ENGINE_PATH, "-print-to", "Remote", "-silent", "-print-settings", kA4, input},
                               {"CUPS_SERVER=" + server.address()});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  ASSERT_TRUE(wait_for_idle_server(Server::other));
  const auto files = printed_files(kOther, Server::other);
  ASSERT_EQ(files.size(), 1u);
  expect_printed_unscaled(input, files[0], 210, 297);
}

// An office's queue may hand its jobs on to another server's queue through CUPS's IPP backend, which
// names no copies for one copy: a far queue that defaults to two still prints the cheque once.
TEST_F(EngineCups, AQueueForwardingToAnotherServersQueuePrintsTheChequeOnce) {
  const std::string other_server = std::string("CUPS_SERVER=") + std::getenv("VANTREL_OTHER_CUPS_SERVER");
  const std::string forwarding = "vantrel_forwarding";
  ASSERT_EQ(run_program({"lpadmin", "-p", kOther, "-o", "copies-default=2"}, {other_server}).exit_code, 0);
  // The other tests print on the far queue as it was.
  const std::shared_ptr<void> restore(nullptr, [&](void*) {
    run_program({"lpadmin", "-x", forwarding});
    run_program({"lpadmin", "-p", kOther, "-R", "copies-default"}, {other_server});
  });
  struct Case {
    const char* label;
    std::vector<std::string> driver;  // lpadmin's
  };
  const Case table[] = {{"without a driver", {}}, {"as an IPP Everywhere printer", {"-m", "everywhere"}}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> add = {"lpadmin", "-p", forwarding, "-E", "-v", "ipp://" + other_tcp_ + "/printers/" + kOther};
    add.insert(add.end(), c.driver.begin(), c.driver.end());
    ASSERT_EQ(run_program(add).exit_code, 0);
    clear_printed_files(kOther, Server::other);
    const std::string input = fixture("cheque.pdf", 210, 297);
    const auto run =
        run_program({VANTREL_ENGINE_PATH, "-print-to", forwarding, "-silent", "-print-settings", kA4, input});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(wait_for_idle_server());
    ASSERT_TRUE(wait_for_idle_server(Server::other));
    const auto files = printed_files(kOther, Server::other);
    ASSERT_EQ(files.size(), 1u);
    expect_printed_unscaled(input, files[0], 210, 297);
  }
}

// Once the whole document has left, a server that answers late or not at all may still have queued
// the cheque: the engine asks the server afresh, for the job it sent in one request (a queue of the
// connected server) or by the id Create-Job gave (a printer of another server, whose document goes
// in a request of its own). A job that holds the document printed; one still waiting for it never
// will, and is cancelled; when the server cannot tell, the engine says so, never that printing
// failed (which would have the cheque printed again).
// Each lost answer is waited for as long as the engine waits for one: the two ways run side by
// side, as tests of their own.
void EngineCups::expect_lost_answer_looked_for(bool on_its_own_server) {
  using ::vantrel::testing::IppProxy;
  using Answer = IppProxy::Answer;
  enum class Way { one_request, destination };
  const std::string unconfirmed = " did not confirm the job. Check its print queue before printing again.\n";
  struct Case {
    const char* label;
    Way way;
    Answer answer;
    int exit_code;
    std::string message;  // after "the print server {proxy}"; empty: none
    std::size_t printed;
    bool large = false;   // a document larger than a connection's buffers
  };
  const Case table[] = {
      {"the answer held back", Way::one_request, Answer::hold, 0, "", 1},
      {"the server dying with the document", Way::one_request, Answer::die, 7, unconfirmed, 1},
      // Still a queued job: neither a failure nor a reason to print again.
      {"a server that ignored an attribute", Way::one_request, Answer::report_ignored_attributes, 0, "", 1},
      {"the document's answer held back", Way::destination, Answer::hold, 0, "", 1},
      {"the document swallowed", Way::destination, Answer::swallow, 4,
       " did not receive the document; the job was cancelled\n", 0},
      {"the server dying with the document", Way::destination, Answer::die, 7, unconfirmed, 1},
      {"a server that ignored a document attribute", Way::destination, Answer::report_ignored_attributes, 0, "", 1},
      // The engine gives up before the document has left: the job it created goes too.
      {"the server stalling the document", Way::destination, Answer::stall, 6, " did not answer\n", 0, true},
  };
  ASSERT_NE(std::getenv("VANTREL_CUPS_TCP"), nullptr) << "run under tests/support/with-cupsd.sh -t";
  for (const auto& c : table) {
    const bool one_request = c.way == Way::one_request;
    if (one_request != on_its_own_server) continue;
    SCOPED_TRACE(std::string(c.label) + (one_request ? " (one request)" : " (on another server's printer)"));
    const Server where = one_request ? Server::first : Server::other;
    const std::string queue = one_request ? kQueue : kOther;
    clear_printed_files(queue, where);
    const IppProxy proxy(one_request ? std::getenv("VANTREL_CUPS_TCP") : other_tcp_, c.answer,
                         one_request ? IppProxy::Request::job : IppProxy::Request::document);
    // The other server's printer, as a server that holds no queue names it.
    const std::string proxy_name = one_request ? proxy.address() : by_name(proxy.address());
    const ::vantrel::testing::ForeignQueueServer naming("Remote", "ipp://" + proxy_name + "/printers/" + kOther);
    const std::string input = fixture("cheque.pdf", 210, 297);
    if (c.large) std::ofstream(input, std::ios::app) << std::string(64 << 20, '\n');
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_program(
        {VANTREL_ENGINE_PATH, "-print-to", one_request ? kQueue : "Remote", "-silent", "-print-settings", kA4, input},
        {"CUPS_SERVER=" + (one_request ? proxy.address() : naming.address())});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::cout << c.label << (one_request ? "" : " (destination)") << ": exit " << run.exit_code << " after "
              << took.count() << " ms\n";
    EXPECT_TRUE(proxy.acted());
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    const std::string expected = c.message.empty() ? "" : "vantrel print engine: the print server " + proxy_name + c.message;
    EXPECT_EQ(run.output, expected);
    EXPECT_LT(took, std::chrono::seconds(45));  // the engine's own bound, well inside the application's patience
    // No job is left waiting on the server, and only a job that held the document printed.
    ASSERT_TRUE(wait_for_idle_server(where));
    EXPECT_EQ(printed_files(queue, where).size(), c.printed);
  }
}

TEST_F(EngineCups, AJobWhoseAnswerIsLostOnItsOwnServerIsLookedForBeforeAnythingIsSaid) {
  expect_lost_answer_looked_for(true);
}

TEST_F(EngineCups, AJobWhoseAnswerIsLostOnAnotherServersPrinterIsLookedForBeforeAnythingIsSaid) {
  expect_lost_answer_looked_for(false);
}

}  // namespace
}  // namespace vantrel::engine_test
