#include "system_command_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "dispatcher.h"
#include "engine_image.h"
#include "planted_fixture.h"
#include "test_scratch.h"

namespace vantrel::printing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Written aside, then renamed over `p`: a fake still running from an earlier call, which reads its
// exit code or its words from these files, sees the old file or the new one, never half of one.
void write_file(const fs::path& p, const std::string& text, fs::perms perms = fs::perms::owner_all) {
  const fs::path aside = p.parent_path() / ("." + p.filename().string() + ".new");
  { std::ofstream(aside, std::ios::binary) << text; }
  fs::permissions(aside, perms);
  fs::rename(aside, p);
}

Args split_nul(const std::string& s) {
  Args parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\0') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// A temp folder whose path holds a space, a fake engine and a fake viewer and lister that record
// each run's arguments (NUL-separated, one file per run) and behave as the test tells them.
class Machine : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  fs::path records = scratch.path() / "records";
  fs::path bin = scratch.path() / "bin";
  std::string folder = scratch.str() + "/temp folder/";
  std::string engine = folder + "Vantrel_PrinterEngine.exe";
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::vector<std::uint8_t> engine_image;
  struct Log {
    std::mutex lock;
    std::vector<std::string> lines;
  };
  std::shared_ptr<Log> log = std::make_shared<Log>();

  void SetUp() override {
    fs::create_directories(records);
    fs::create_directories(bin);
    fs::create_directories(folder);
    setenv("PATH", bin.c_str(), 1);
    install_viewer();
    install_engine();
  }
  void TearDown() override { setenv("PATH", old_path.c_str(), 1); }

  // The script reads its exit code from <name>.exit (0 when none) and its words from <name>.say,
  // then records its arguments, so a run whose record is seen no longer reads what a test writes
  // next; then it waits on a gate when one is set, makes noise on both pipes when asked, writes its
  // words to standard error and exits with that code.
  std::string recorder(const std::string& name) const {
    std::string r = records.string();
    return "#!/bin/sh\n"
           "code=0\n"
           "[ -f \"" + r + "/" + name + ".exit\" ] && read code < \"" + r + "/" + name + ".exit\"\n"
           "said=x\n"
           "[ -f \"" + r + "/" + name + ".say\" ] && said=$(/bin/cat \"" + r + "/" + name + ".say\"; echo x)\n"
           // Written aside, then renamed: a reader never sees the record half written.
           "printf '%s\\0' \"$@\" > \"" + r + "/." + name + ".$$\" && "
           "/bin/mv \"" + r + "/." + name + ".$$\" \"" + r + "/" + name + ".$$\"\n"
           "[ -p \"" + r + "/" + name + ".gate\" ] && read x < \"" + r + "/" + name + ".gate\"\n"
           "[ -f \"" + r + "/" + name + ".noise\" ] && { /usr/bin/head -c 3000000 /dev/zero >&2; "
           "/usr/bin/head -c 3000000 /dev/zero; }\n"
           "printf '%s' \"${said%x}\" >&2\n"
           "exit $code\n";
  }

  // The image the bodies carry is the recorder, so the deployment finds it current and starts it.
  void install_engine() {
    const std::string script = recorder("engine");
    engine_image.assign(script.begin(), script.end());
    write_file(engine, script);
  }
  void install_viewer() { write_file(bin / "xdg-open", recorder("viewer")); }
  void remove_viewer() { fs::remove(bin / "xdg-open"); }
  // A link under the engine's name that cannot be replaced, as on a disk too full for the engine.
  void make_engine_unusable() {
    fs::remove(engine);
    fs::create_symlink(scratch.str() + "/nowhere/engine", engine);
    engine_unwritable = true;
  }
  bool engine_unwritable = false;
  // Refuses the writes into a new engine file (named after it), and only those.
  static ssize_t write_but_not_the_engine(int fd, const void* data, std::size_t size) {
    char name[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (readlink(link.c_str(), name, sizeof name - 1) > 0 && std::string(name).find(std::string(kEngineFileName)) != std::string::npos) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  }
  void exit_code(const std::string& name, int code) { write_file(records / (name + ".exit"), std::to_string(code) + "\n"); }
  void gate(const std::string& name) { ASSERT_EQ(mkfifo((records / (name + ".gate")).c_str(), 0600), 0); }
  void open_gate(const std::string& name) { std::ofstream(records / (name + ".gate")) << "go\n"; }

  // Every recorded run of `name`, once `expected` of them are there (the detached ones record late).
  std::vector<Args> runs(const std::string& name, std::size_t expected = 0) {
    std::vector<Args> found;
    for (int i = 0; i < 1000; ++i) {
      found.clear();
      for (const auto& e : fs::directory_iterator(records)) {
        auto file = e.path().filename().string();
        if (file.rfind(name + ".", 0) == 0 && isdigit(static_cast<unsigned char>(file[name.size() + 1])))
          found.push_back(split_nul(read_file(e.path())));
      }
      if (found.size() >= expected) break;
      std::this_thread::sleep_for(10ms);
    }
    return found;
  }
  std::vector<std::string> files_with(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    return found;
  }

  // What the bodies wrote to the log, once `expected` lines are there (a window's end is told late).
  std::vector<std::string> logged(std::size_t expected = 0) const {
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard guard(log->lock);
        if (log->lines.size() >= expected) return log->lines;
      }
      std::this_thread::sleep_for(10ms);
    }
    std::lock_guard guard(log->lock);
    return log->lines;
  }
  void clear_log() {
    std::lock_guard guard(log->lock);
    log->lines.clear();
  }

  PrintingSetup setup() const {
    PrintingSetup s;
    s.log = [log = log](const std::string& line) {
      std::lock_guard guard(log->lock);
      log->lines.push_back(line);
    };
    s.temp_folder = [f = folder] { return os::FolderResult{f}; };
    s.engine_image = engine_image;
    if (engine_unwritable) s.io.write = write_but_not_the_engine;
    // Only a lister that never ends meets the bound: a busy machine must not make a working one pass it.
    s.listing_bound = 60s;
    return s;
  }
  SystemCommandBodies bodies() const { return SystemCommandBodies(setup()); }
  static std::vector<std::uint8_t> pdf() { return {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'}; }
};

// --- print_pdf_direct -------------------------------------------------------------------------

TEST_F(Machine, DirectPrintArgumentsPerPrinterAndPaper) {
  const std::string a4 = "paper=A4,portrait,noscale";
  struct Case {
    std::optional<std::string> printer;
    std::optional<double> w, h;
    Args head;  // the arguments before the PDF path
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, {"-print-to-default", "-silent", "-print-settings", a4}},
      {"", 210, 297, {"-print-to-default", "-silent", "-print-settings", a4}},
      {"Default Printer", 297, 210, {"-print-to-default", "-silent", "-print-settings", a4}},
      {"Default System Printer", 210, 297, {"-print-to-default", "-silent", "-print-settings", a4}},
      {"default printer", 210, 297, {"-print-to", "default printer", "-silent", "-print-settings", a4}},
      {"Office Laser 2", 210, 297, {"-print-to", "Office Laser 2", "-silent", "-print-settings", a4}},
      {"\"Quoted\" it's", 180, 90, {"-print-to", "\"Quoted\" it's", "-silent", "-print-settings", "paper=180mm x 90mm,noscale"}},
      {"-silent", 210, 297, {"-print-to", "-silent", "-silent", "-print-settings", a4}},
      {"Büro\\drucker/2", 210, 297, {"-print-to", "Büro\\drucker/2", "-silent", "-print-settings", a4}},
  };
  for (const auto& c : cases) {
    fs::remove_all(records);
    fs::create_directories(records);
    BodyResult r = bodies().print_pdf_direct(pdf(), c.printer, c.w, c.h);
    EXPECT_EQ(r, BodyResult::success("Cheque sent directly to printer successfully.")) << c.printer.value_or("(none)");
    auto engine_runs = runs("engine", 1);
    ASSERT_EQ(engine_runs.size(), 1u);
    Args expected = c.head;
    auto jobs = files_with("cheque_job_");
    ASSERT_EQ(jobs.size(), 1u);
    expected.push_back(jobs[0]);  // the whole path, space included, as one argument
    EXPECT_EQ(engine_runs[0], expected);
    EXPECT_EQ(read_file(jobs[0]), "%PDF-1.4\n");
    EXPECT_TRUE(runs("viewer").empty());
    fs::remove(jobs[0]);
  }
}

TEST_F(Machine, DirectPrintFallsBackToTheViewerWhenTheEngineFails) {
  for (int code : {1, 3, 255}) {
    fs::remove_all(records);
    fs::create_directories(records);
    for (const auto& old : files_with("cheque_job_")) fs::remove(old);
    exit_code("engine", code);
    BodyResult r = bodies().print_pdf_direct(pdf(), "Office", 210, 297);
    EXPECT_EQ(r, BodyResult::success("Cheque dispatched to printer. The printer did not take it: the engine ended with exit code " +
                                     std::to_string(code)))
        << code;
    EXPECT_EQ(runs("engine").size(), 1u) << "the engine runs once";
    auto viewed = runs("viewer", 1);
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0], Args{files_with("cheque_job_").at(0)});
  }
}

// The page is told that the cheque went to the viewer and why, in the engine's words where it said
// any; the log keeps which printer, why and what the engine said.
TEST_F(Machine, EachViewerFallbackOfADirectPrintIsLogged) {
  const std::string viewer = " went to the system viewer: ";
  struct Case {
    const char* what;
    std::optional<std::string> printer;
    int code;           // the engine's exit code; -1: not started (a folder in its place)
    const char* said;   // on its standard error
    std::string line;
    std::string why;  // as the page is told
  } cases[] = {
      {"refused", "Office", 4, "vantrel print engine: the printer refused the job: Not accepting jobs.\n",
       "direct print on \"Office\"" + viewer + "the engine ended with exit code 4: the printer refused the job: Not accepting jobs.",
       "the printer refused the job: Not accepting jobs."},
      {"unknown queue among noise", "Lab/draft", 3,
       "(engine:77): GLib-WARNING: noise\nvantrel print engine: unknown printer Lab/draft\nmore noise\n",
       "direct print on \"Lab/draft\"" + viewer + "the engine ended with exit code 3: unknown printer Lab/draft",
       "unknown printer Lab/draft"},
      {"no server, default printer", std::nullopt, 3, "vantrel print engine: cannot reach the print server /run/cups.sock\n",
       "direct print on the default printer" + viewer +
           "the engine ended with exit code 3: cannot reach the print server /run/cups.sock",
       "cannot reach the print server /run/cups.sock"},
      {"silent engine", "Default Printer", 255, "", "direct print on the default printer" + viewer + "the engine ended with exit code 255",
       "the engine ended with exit code 255"},
      {"a name beyond UTF-8", "caf\xe9", 1, "", "direct print on \"caf\xef\xbf\xbd\"" + viewer + "the engine ended with exit code 1",
       "the engine ended with exit code 1"},
      {"engine cannot start", "Office", -1, "",
       "direct print on \"Office\"" + viewer + "the engine could not be started: Permission denied (os error 13)",
       "the engine could not be started: Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_log();
    if (c.code < 0) {
      fs::remove(engine);
      fs::create_directory(engine);
    }
    exit_code("engine", c.code);
    write_file(records / "engine.say", c.said);
    EXPECT_EQ(bodies().print_pdf_direct(pdf(), c.printer, 210, 297),
              BodyResult::success("Cheque dispatched to printer. The printer did not take it: " + c.why));
    EXPECT_EQ(logged(), std::vector<std::string>{c.line});
  }

  clear_log();
  make_engine_unusable();
  const std::string unusable = "the engine file " + engine + " is a link or another user's file that could not be replaced, which is never run";
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297),
            BodyResult::success("Cheque dispatched to printer. The printer did not take it: " + unusable));
  EXPECT_EQ(logged(), std::vector<std::string>{"direct print on \"Office\"" + viewer + unusable});
}

TEST_F(Machine, APrintOrAWindowThatOpensLeavesNoLine) {
  EXPECT_TRUE(bodies().print_pdf_direct(pdf(), "Office", 210, 297).ok);
  EXPECT_TRUE(bodies().print_pdf_dialog(pdf(), 210, 297).ok);
  remove_viewer();
  EXPECT_TRUE(bodies().open_pdf_preview(pdf()).ok);
  ASSERT_EQ(runs("engine", 3).size(), 3u);
  // A window that fails after them: its line is the only one.
  exit_code("engine", 5);
  EXPECT_TRUE(bodies().print_pdf_dialog(pdf(), 210, 297).ok);
  const auto lines = logged(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ended with exit code 5"), std::string::npos) << lines[0];
}

// The dialog stays open as long as the user likes: the command answers at once, and the dialog's end
// comes later, to the page that asked, as one event.
TEST_F(Machine, TheDialogsEndComesToThePageAfterTheAnswer) {
  std::promise<std::pair<std::string, nlohmann::json>> heard;
  std::atomic<int> events = 0;
  gate("engine");
  exit_code("engine", 0);
  write_file(records / "engine.say", "vantrel print engine: printed on Office Laser\n");
  const auto answer = bodies().print_pdf_dialog(pdf(), 210, 297, [&](const std::string& name, nlohmann::json detail) {
    if (events++ == 0) heard.set_value({name, std::move(detail)});
  });
  EXPECT_EQ(answer, BodyResult::success("Print dialog opened."));
  auto event = heard.get_future();
  EXPECT_EQ(event.wait_for(0s), std::future_status::timeout) << "told before the dialog closed";
  open_gate("engine");
  ASSERT_EQ(event.wait_for(120s), std::future_status::ready);
  EXPECT_EQ(event.get(), std::make_pair(std::string("print_dialog_closed"),
                                        nlohmann::json{{"outcome", "printed"},
                                                       {"printer", "Office Laser"},
                                                       {"message", "Cheque printed from the print dialog on Office Laser."}}));
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(logged().empty());
}

// A print that went through may still carry the engine's warning, as for a forwarding queue whose far
// server could not be asked how many copies it prints: the log has it, and the page is told it printed.
TEST_F(Machine, AWarningOnAPrintThatWentThroughIsLogged) {
  const std::string warning =
      "the queue Office hands its jobs on to far:631, which did not say how many copies it prints: it may print more "
      "than one";
  write_file(records / "engine.say", "(engine:7): GLib-WARNING: noise\nvantrel print engine: " + warning + "\n");
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297),
            BodyResult::success("Cheque sent directly to printer successfully."));
  ASSERT_EQ(logged(1).size(), 1u);
  EXPECT_EQ(logged()[0], "direct print on \"Office\": " + warning);
}

// A window the engine could not open is not seen by the page, which was answered at its start.
TEST_F(Machine, AnEngineWindowThatFailsIsLoggedWhenItEnds) {
  exit_code("engine", 8);
  write_file(records / "engine.say", "vantrel print engine: cannot load its windows: memory file: Operation not permitted\n");
  EXPECT_EQ(bodies().print_pdf_dialog(pdf(), 210, 297), BodyResult::success("Print dialog opened."));
  const std::string dialog = files_with("cheque_dialog_").at(0);
  ASSERT_EQ(logged(1).size(), 1u);
  EXPECT_EQ(logged()[0], "the print dialog for " + dialog +
                             " ended: the engine ended with exit code 8: cannot load its windows: memory file: Operation not permitted");

  remove_viewer();
  EXPECT_EQ(bodies().open_pdf_preview(pdf()), BodyResult::success("Cheque opened in system preview"));
  const std::string preview = files_with("cheque_preview_").at(0);
  ASSERT_EQ(logged(2).size(), 2u);
  EXPECT_EQ(logged()[1], "the viewer for " + preview +
                             " ended: the engine ended with exit code 8: cannot load its windows: memory file: Operation not permitted");
}

// A print server that does not answer, or that did not confirm a job it may print, are the engine
// failures the viewer cannot stand in for: the answer says what the engine said, and nothing opens.
TEST_F(Machine, DirectPrintToASilentOrUnconfirmingServerAnswersTheEnginesMessage) {
  struct Case {
    int code;
    const char* said;  // on the engine's standard error
    std::string answer;
  } cases[] = {
      {6, "vantrel print engine: the print server 127.0.0.1:631 did not answer\n",
       "Failed to print: the print server 127.0.0.1:631 did not answer"},
      {6, "(engine:4242): Poppler-WARNING: noise\nvantrel print engine: the print server /run/cups/cups.sock did not "
          "answer\nmore noise\n",
       "Failed to print: the print server /run/cups/cups.sock did not answer"},
      {6, "vantrel print engine: the print server caf\xe9:631 did not answer",
       "Failed to print: the print server caf\xef\xbf\xbd:631 did not answer"},
      {6, "", "Failed to print: the print server did not answer"},
      {7,
       "vantrel print engine: the print server 127.0.0.1:631 did not confirm the job. Check its print queue before "
       "printing again.\n",
       "Print not confirmed: the print server 127.0.0.1:631 did not confirm the job. Check its print queue before "
       "printing again."},
      {7, "", "Print not confirmed: the print server did not confirm the job. Check its print queue before printing again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    clear_log();
    exit_code("engine", c.code);
    write_file(records / "engine.say", c.said);
    EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297), BodyResult::failure(c.answer));
    // Also in the log: the page that asked may have gone.
    EXPECT_EQ(logged(), std::vector<std::string>{"direct print on \"Office\" did not print: " + c.answer});
  }
  EXPECT_TRUE(runs("viewer").empty());
}

TEST_F(Machine, DirectPrintWithAnUnusableEngineGoesStraightToTheViewer) {
  make_engine_unusable();
  BodyResult r = bodies().print_pdf_direct({}, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.text.rfind("Cheque dispatched to printer. The printer did not take it: the engine file ", 0), 0u) << r.text;
  EXPECT_TRUE(runs("engine").empty());
  auto jobs = files_with("cheque_job_");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(fs::file_size(jobs[0]), 0u);  // an empty PDF is still written and handed on
  EXPECT_EQ(runs("viewer", 1).size(), 1u);
}

// Too full a disk for the engine is said as such, to the page and in the log; the viewer is no way round it.
TEST_F(Machine, DirectPrintOnADiskTooFullForTheEngineSaysSo) {
  fs::remove(engine);
  engine_unwritable = true;
  const std::string answer = "Failed to print: the disk that holds the print folder " + folder +
                             " is full (No space left on device (os error 28)): the print engine cannot be written "
                             "there. Free some space on it, then print again.";
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297), BodyResult::failure(answer));
  EXPECT_EQ(logged(), std::vector<std::string>{"direct print on \"Office\" did not print: " + answer});
  EXPECT_FALSE(fs::exists(engine));
  EXPECT_TRUE(runs("viewer").empty());
}

TEST_F(Machine, DirectPrintWithADirectoryForTheEngineFailsToStartAndFallsBack) {
  fs::remove(engine);
  fs::create_directory(engine);
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), std::nullopt, 210, 297),
            BodyResult::success("Cheque dispatched to printer. The printer did not take it: the engine could not be started: "
                                "Permission denied (os error 13)"));
  EXPECT_EQ(runs("viewer", 1).size(), 1u);
}

TEST_F(Machine, DirectPrintWithNeitherEngineNorViewerIsAnError) {
  exit_code("engine", 2);
  remove_viewer();
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297),
            BodyResult::failure("Failed to open PDF with the system viewer: No such file or directory (os error 2)"));
  EXPECT_EQ(files_with("cheque_job_").size(), 1u);
  EXPECT_EQ(logged(), (std::vector<std::string>{
                          "direct print on \"Office\" went to the system viewer: the engine ended with exit code 2",
                          "direct print on \"Office\" did not print: Failed to open PDF with the system viewer: No such "
                          "file or directory (os error 2)"}));
}

TEST_F(Machine, DirectPrintDrainsLargeOutputOnBothPipes) {
  write_file(records / "engine.noise", "");
  EXPECT_EQ(bodies().print_pdf_direct(pdf(), std::nullopt, 210, 297),
            BodyResult::success("Cheque sent directly to printer successfully."));
}

// --- the create errors of all three commands ----------------------------------------------------

TEST_F(Machine, FileErrorsStartNothing) {
  std::ofstream(scratch.path() / "plain file") << "x";
  struct Case {
    std::function<os::FolderResult()> folder;
    int command;  // 0 direct, 1 dialog, 2 preview
    const char* error;
  } cases[] = {
      {[this] { return os::FolderResult{scratch.str() + "/missing/"}; }, 0,
       "Failed to create temporary print file: No such file or directory (os error 2)"},
      {[this] { return os::FolderResult{scratch.str() + "/plain file/"}; }, 1,
       "Failed to create temporary print file: Not a directory (os error 20)"},
      {[this] { return os::FolderResult{scratch.str() + "/missing/"}; }, 2,
       "Failed to create temporary preview file: No such file or directory (os error 2)"},
      // The private folder refused: its reason follows the step's text.
      {[] { return os::FolderResult{{}, "the print folder /f/ is not a folder"}; }, 0,
       "Failed to create temporary print file: the print folder /f/ is not a folder"},
      {[] { return os::FolderResult{{}, "the print folder /f/ is not a folder"}; }, 1,
       "Failed to create temporary print file: the print folder /f/ is not a folder"},
      {[] { return os::FolderResult{{}, "the print folder /f/ is not a folder"}; }, 2,
       "Failed to create temporary preview file: the print folder /f/ is not a folder"},
  };
  for (const auto& c : cases) {
    clear_log();
    PrintingSetup s = setup();
    s.temp_folder = c.folder;
    SystemCommandBodies b(s);
    BodyResult r = c.command == 0   ? b.print_pdf_direct(pdf(), std::nullopt, 210, 297)
                   : c.command == 1 ? b.print_pdf_dialog(pdf(), 210, 297)
                                    : b.open_pdf_preview(pdf());
    EXPECT_EQ(r, BodyResult::failure(c.error)) << c.command;
    // A print's failure is written down too; the dialog and the preview are seen where they open.
    const auto lines = c.command == 0 ? std::vector<std::string>{"direct print on the default printer did not print: " +
                                                                 std::string(c.error)}
                                      : std::vector<std::string>{};
    EXPECT_EQ(logged(), lines) << c.command;
  }
  EXPECT_TRUE(runs("engine").empty());
  EXPECT_TRUE(runs("viewer").empty());
}

TEST_F(Machine, PrivateFolderIsLookedUpAtEachCommand) {
  fs::path runtime = scratch.path() / "runtime";
  const std::string private_folder = (runtime / "vantrel").string() + "/";
  fs::create_directories(runtime / "vantrel");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  SystemCommandBodies b(system_printing_setup());

  // Another owner's folder: refused, named, and nothing written into it.
  fs::permissions(runtime / "vantrel", fs::perms::owner_all);
  ASSERT_EQ(chown((runtime / "vantrel").c_str(), 4242, 4242), 0);
  const std::string why = "the print folder " + private_folder + " belongs to another user (uid 4242)";
  EXPECT_EQ(b.print_pdf_direct(pdf(), std::nullopt, 210, 297),
            BodyResult::failure("Failed to create temporary print file: " + why));
  EXPECT_EQ(b.open_pdf_preview(pdf()), BodyResult::failure("Failed to create temporary preview file: " + why));
  EXPECT_TRUE(fs::is_empty(runtime / "vantrel"));
  EXPECT_TRUE(runs("viewer").empty());

  // Ours again but left open by hand: closed, and the next command prints from it.
  ASSERT_EQ(chown((runtime / "vantrel").c_str(), geteuid(), getegid()), 0);
  fs::permissions(runtime / "vantrel", fs::perms(0755));
  EXPECT_TRUE(b.open_pdf_preview(pdf()).ok);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(fs::status(runtime / "vantrel").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(runs("viewer", 1).size(), 1u);
}

// Where the shared temp folder's name is taken, the commands print from a folder of their own, and the log says so once.
TEST_F(Machine, APrintFolderNameTakenByAnotherUserIsPassedOverOnce) {
  const fs::path tmp = scratch.path() / "tmp";
  const fs::path taken = tmp / ("vantrel-" + std::to_string(geteuid()));
  fs::create_directories(taken);
  fs::permissions(taken, fs::perms(0755));
  ASSERT_EQ(chown(taken.c_str(), 4242, 4242), 0);
  PrintingSetup s = setup();
  s.temp_folder = [tmp, own = std::make_shared<std::string>()] {
    return os::private_temp_folder_from(nullptr, tmp.c_str(), geteuid(), *own);
  };
  SystemCommandBodies b(s);
  EXPECT_TRUE(b.open_pdf_preview(pdf()).ok);
  EXPECT_TRUE(b.open_pdf_preview(pdf()).ok);
  EXPECT_TRUE(fs::is_empty(taken));
  const auto lines = logged();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("the print folder " + taken.string() + "/ belongs to another user (uid 4242): this copy uses a "
                           "private folder of its own, " + taken.string() + "-", 0), 0u) << lines[0];
}

// --- what others left in the print folder --------------------------------------------------------

TEST_F(Machine, NoCommandWritesIntoWhatLiesUnderItsComingNames) {
  const std::string outside = scratch.str() + "/outside";
  struct Command {
    std::string_view prefix;
    BodyResult answer;
    const char* program;  // the one handed the file
  } commands[] = {
      {kJobPrefix, BodyResult::success("Cheque sent directly to printer successfully."), "engine"},
      {kDialogPrefix, BodyResult::success("Print dialog opened."), "engine"},
      {kPreviewPrefix, BodyResult::success("Cheque opened in system preview"), "viewer"},
  };
  for (auto kind : plants::kPlants) {
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(plants::plant_name(kind)) + " under " + std::string(c.prefix));
      fs::remove_all(records);
      fs::create_directories(records);
      { std::ofstream(outside) << plants::kTheirs; }
      const plants::ComingNames coming;
      for (int i = 0; i < coming.count; ++i) plants::plant(kind, folder + coming.name(c.prefix, i), outside);
      const bool still_coming = timestamp_millis() < coming.first + coming.count;
      SystemCommandBodies b = bodies();
      BodyResult r = c.prefix == kJobPrefix      ? b.print_pdf_direct(pdf(), "Office", 210, 297)
                     : c.prefix == kDialogPrefix ? b.print_pdf_dialog(pdf(), 210, 297)
                                                 : b.open_pdf_preview(pdf());
      EXPECT_EQ(r, c.answer);
      const auto handed = runs(c.program, 1);
      ASSERT_EQ(handed.size(), 1u);
      const std::string cheque = handed[0].back();
      if (still_coming) EXPECT_EQ(cheque, folder + coming.after(c.prefix));
      EXPECT_EQ(read_file(cheque), "%PDF-1.4\n");
      for (int i = 0; i < coming.count; ++i) plants::expect_as_planted(kind, folder + coming.name(c.prefix, i), outside);
      for (int i = 0; i < coming.count; ++i) fs::remove(folder + coming.name(c.prefix, i));
      fs::remove(cheque);
    }
  }
}

// Whatever lies under the engine's name is replaced before a print, never run nor written
// through, so a planted file does not turn every print into a viewer fallback.
TEST_F(Machine, WhatLiesUnderTheEnginesNameIsReplacedNeverRun) {
  const std::string outside = scratch.str() + "/outside";
  for (const auto kind : {plants::Plant::others_file, plants::Plant::link, plants::Plant::fifo, plants::Plant::hard_link}) {
    SCOPED_TRACE(plants::plant_name(kind));
    fs::remove_all(records);
    fs::create_directories(records);
    clear_log();
    fs::remove(engine);
    { std::ofstream(outside) << plants::kTheirs; }
    plants::plant(kind, engine, outside);
    EXPECT_EQ(bodies().print_pdf_direct(pdf(), "Office", 210, 297),
              BodyResult::success("Cheque sent directly to printer successfully."));
    EXPECT_EQ(runs("engine").size(), 1u);
    EXPECT_EQ(plants::content_of(outside), plants::kTheirs);
    EXPECT_FALSE(fs::is_symlink(engine));
    EXPECT_EQ(read_file(engine), std::string(engine_image.begin(), engine_image.end()));
    EXPECT_TRUE(runs("viewer").empty());
    EXPECT_TRUE(logged().empty());
  }
}

// --- print_pdf_dialog and open_pdf_preview ------------------------------------------------------

TEST_F(Machine, DialogStartsTheEngineWithItsPaperSetting) {
  struct Case {
    std::optional<double> w, h;
    const char* setting;
  } cases[] = {
      {210, 297, "paper=A4,portrait,noscale"},
      {297, 210, "paper=A4,portrait,noscale"},
      {std::nullopt, std::nullopt, "paper=A4,portrait,noscale"},
      {180, 90, "paper=180mm x 90mm,noscale"},
  };
  for (const auto& c : cases) {
    fs::remove_all(records);
    fs::create_directories(records);
    EXPECT_EQ(bodies().print_pdf_dialog(pdf(), c.w, c.h), BodyResult::success("Print dialog opened."));
    auto started = runs("engine", 1);
    ASSERT_EQ(started.size(), 1u);
    auto dialogs = files_with("cheque_dialog_");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(started[0], (Args{"-print-dialog", "-print-settings", c.setting, dialogs[0]}));
    EXPECT_TRUE(runs("viewer").empty());
    fs::remove(dialogs[0]);
  }
}

TEST_F(Machine, DialogAndPreviewReturnWhileTheProgramStillRuns) {
  gate("engine");
  gate("viewer");
  EXPECT_EQ(bodies().print_pdf_dialog(pdf(), 210, 297), BodyResult::success("Print dialog opened."));
  EXPECT_EQ(bodies().open_pdf_preview(pdf()), BodyResult::success("Cheque opened in system preview"));
  EXPECT_EQ(runs("engine", 1).size(), 1u);
  EXPECT_EQ(runs("viewer", 1).size(), 1u);
  open_gate("engine");
  open_gate("viewer");
  bool reaped = false;
  for (int i = 0; i < 1000 && !reaped; ++i) {
    reaped = testing::zombie_children() == 0;
    if (!reaped) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(reaped);
}

TEST_F(Machine, DialogWithAnUnusableEngineAnswersAsThePreview) {
  make_engine_unusable();
  EXPECT_EQ(bodies().print_pdf_dialog(pdf(), 210, 297), BodyResult::success("Cheque opened in system preview"));
  auto dialogs = files_with("cheque_dialog_");
  auto previews = files_with("cheque_preview_");
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_EQ(previews.size(), 1u);
  auto viewed = runs("viewer", 1);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], Args{previews[0]});
  EXPECT_TRUE(runs("engine").empty());
}

TEST_F(Machine, DialogWhoseEngineCannotStartIsAnError) {
  fs::remove(engine);
  fs::create_directory(engine);
  EXPECT_EQ(bodies().print_pdf_dialog(pdf(), 210, 297),
            BodyResult::failure("Failed to open the print dialog: Permission denied (os error 13)"));
  EXPECT_TRUE(runs("viewer").empty());
}

TEST_F(Machine, PreviewOpensTheViewerThenTheEngineThenAnswersAnError) {
  EXPECT_EQ(bodies().open_pdf_preview({}), BodyResult::success("Cheque opened in system preview"));
  auto previews = files_with("cheque_preview_");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(fs::file_size(previews[0]), 0u);
  EXPECT_EQ(runs("viewer", 1), std::vector<Args>{Args{previews[0]}});
  EXPECT_TRUE(runs("engine").empty());

  // No viewer: the engine shows the file, given its bare path.
  fs::remove(previews[0]);
  remove_viewer();
  EXPECT_EQ(bodies().open_pdf_preview(pdf()), BodyResult::success("Cheque opened in system preview"));
  EXPECT_EQ(runs("engine", 1), std::vector<Args>{Args{files_with("cheque_preview_").at(0)}});

  // Neither: nothing opened, and the page is told so.
  make_engine_unusable();
  EXPECT_EQ(bodies().open_pdf_preview(pdf()),
            BodyResult::failure("Failed to open PDF preview: No such file or directory (os error 2)"));
  EXPECT_EQ(bodies().print_pdf_dialog(pdf(), 210, 297),
            BodyResult::failure("Failed to open PDF preview: No such file or directory (os error 2)"));
}

// --- get_system_printers ----------------------------------------------------------------------

TEST_F(Machine, PrinterListFromTheListersOutput) {
  std::string r = records.string();
  struct Case {
    const char* what;
    std::string script;  // absent lister when empty
    std::vector<std::string> names;
  } cases[] = {
      {"names with exit status 1",
       "printf 'Office_Laser\\r\\nLab/draft\\n\\n  HP\\n'; echo 'lpstat: something' >&2; exit 1",
       {"Office_Laser", "Lab/draft", "HP"}},
      {"a large standard error", "/usr/bin/head -c 3000000 /dev/zero >&2; printf 'A\\nB'", {"A", "B"}},
      {"no server", "echo 'lpstat: No destinations added.' >&2; exit 1", {}},
      {"no lister at all", "", {}},
      {"past the bound", "echo Early; /bin/sleep 30", {}},
  };
  // The programs earlier tests started without waiting have ended and been reaped: a zombie seen
  // below is the lister's.
  for (int i = 0; i < 1000 && testing::child_processes(false) > 0; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(testing::child_processes(false), 0);
  for (const auto& c : cases) {
    fs::remove(bin / "lpstat");
    if (!c.script.empty())
      write_file(bin / "lpstat", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + r + "/lister.$$\"\n" + c.script + "\n");
    PrintingSetup s = setup();
    if (c.script.ends_with("sleep 30")) s.listing_bound = 300ms;
    auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(SystemCommandBodies(s).get_system_printers(), c.names) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s) << c.what;  // the bound, not the sleep
    EXPECT_EQ(testing::zombie_children(), 0) << c.what;
  }
  for (const auto& run : runs("lister")) EXPECT_EQ(run, Args{"-e"});
}

// --- the data folder's room --------------------------------------------------------------------

TEST(DataFolderSpace, TellsTheRoomOfTheDataFoldersDisk) {
  testing::ScratchDir dir;
  struct Case {
    const char* label;
    fs::path folder;
    bool ok;
    const char* says;  // the start of the error
  } cases[] = {
      {"an existing folder", dir.path(), true, ""},
      {"a folder that is not there", dir.path() / "gone", false, "Failed to read the free space of "},
      {"no folder given", {}, false, "the data folder is not known here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PrintingSetup s = system_printing_setup();
    s.data_folder = c.folder;
    const auto before = c.ok ? os::free_bytes(c.folder).value() : 0;
    const FolderSpace space = SystemCommandBodies(s).data_folder_space(std::nullopt);
    EXPECT_EQ(space.ok, c.ok) << space.error;
    EXPECT_EQ(space.error.rfind(c.says, 0), 0u) << space.error;
    if (c.ok) {
      EXPECT_EQ(space.folder, c.folder.string());
      // Other programs write on the same disk meanwhile: the answer lies between the readings
      // taken before and after it, give or take what they may write or remove in between.
      const auto after = os::free_bytes(c.folder).value();
      constexpr std::uint64_t kOthers = 64u << 20;
      EXPECT_GE(space.free_bytes + kOthers, std::min(before, after));
      EXPECT_LE(space.free_bytes, std::max(before, after) + kOthers);
    } else if (!c.folder.empty()) {
      EXPECT_NE(space.error.find(c.folder.string() + ": No such file or directory (os error 2)"), std::string::npos)
          << space.error;
    }
  }
}

TEST(DataFolderSpace, TooLittleRoomForThePagesChangeIsLogged) {
  testing::ScratchDir dir;
  struct Case {
    std::optional<double> needed;
    std::uint64_t free;
    const char* logged;
  } cases[] = {
      {std::nullopt, 0, nullptr},
      {4096, 4096, nullptr},
      {4097, 4096, "bytes free, 4097 are needed: the page's change is not stored"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    PrintingSetup s = system_printing_setup();
    s.data_folder = dir.path();
    s.free_bytes = [free = c.free](const fs::path&) { return os::Result<std::uint64_t>(free); };
    s.log = [&lines](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(SystemCommandBodies(s).data_folder_space(c.needed).free_bytes, c.free);
    if (!c.logged) {
      EXPECT_TRUE(lines.empty()) << lines.front();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "the disk that holds " + dir.path().string() + " has 4096 " + c.logged);
  }
}

// --- through the dispatcher -------------------------------------------------------------------

TEST_F(Machine, DispatcherIgnoresWhatTheBodiesDoNotRead) {
  write_file(bin / "lpstat", "#!/bin/sh\necho Office\n");
  SystemCommandBodies b = bodies();
  std::vector<std::pair<bool, nlohmann::json>> answers;
  auto send = [&](const char* name, CommandArgs args) {
    handle_invoke({name, std::move(args), [&](bool ok, nlohmann::json v) { answers.emplace_back(ok, std::move(v)); }}, b);
  };
  send("get_system_printers", nlohmann::json{{"printerName", "x"}, {"bytes", 5}});
  send("get_system_printers", RawPayload{1, 2, 3});
  send("print_pdf_dialog", nlohmann::json{{"bytes", {37, 80}}, {"printerName", "Office"}, {"pageWidthMm", 180}, {"pageHeightMm", 90}});
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], std::make_pair(true, nlohmann::json{"Office"}));
  EXPECT_EQ(answers[1], std::make_pair(true, nlohmann::json{"Office"}));
  EXPECT_EQ(answers[2], std::make_pair(true, nlohmann::json("Print dialog opened.")));
  auto started = runs("engine", 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (Args{"-print-dialog", "-print-settings", "paper=180mm x 90mm,noscale",
                              files_with("cheque_dialog_").at(0)}));
}

// A window closed during a print says what became of the cheque, and never that it went to the printer.
TEST(UnprintedText, AViewerAnswerSaysTheChequeIsNotRecorded) {
  EXPECT_EQ(unprinted_text("Cheque dispatched to printer. The printer did not take it: Destination \"Office\" is not accepting jobs."),
            "The printer did not take it: Destination \"Office\" is not accepting jobs. The cheque is open in the system viewer, "
            "and it is not recorded as printed.");
  EXPECT_EQ(unprinted_text("Print not confirmed: the print server did not confirm the job."),
            "Print not confirmed: the print server did not confirm the job.");
}

}  // namespace
}  // namespace vantrel::printing
