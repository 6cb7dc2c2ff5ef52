// The engine's windows on a private X display (tests/support/with-xvfb.sh), printing to a private
// CUPS server (tests/support/with-cupsd.sh): the viewer and the print dialog appear under a title
// naming the file; the viewer ends with 0 when closed, the dialog says whether it printed and on
// which printer, and a dialog print is unscaled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "../window/x11.h"
#include "engine_args.h"
#include "engine_fixture.h"

namespace vantrel::engine_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "vantrel_pdf";  // the server's default destination
constexpr const char* kDriven = "vantrel_driven";  // a PPD driver's whole filter chain, into a file
constexpr const char* kTwoSided = "vantrel_two_sided";  // as kDriven, printing on both sides unless told otherwise
#ifdef VANTREL_ENGINE_HAS_TEST_HOOKS
constexpr bool kEngineHasTestHooks = true;
#else
constexpr bool kEngineHasTestHooks = false;
#endif

std::string title_pattern(const std::string& title) {
  std::string pattern = "^";
  for (char c : title) {
    if (std::string_view(".[]()*+?^$\\|{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The window's id as xdotool finds it by its title, waiting until it is shown.
Window find_window(const std::string& title) {
  const auto found =
      run_program({"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", title_pattern(title)});
  if (found.exit_code != 0) return 0;
  return std::stoul(found.output.substr(0, found.output.find('\n')));
}

void press(Window window, const char* key) {
  ASSERT_EQ(run_program({"xdotool", "windowfocus", "--sync", std::to_string(window)}).exit_code, 0);
  ASSERT_EQ(run_program({"xdotool", "key", key}).exit_code, 0);
}

class EngineWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tests/support/with-xvfb.sh";
    dir_ = make_temp_dir();
    clear_printed_files(kQueue);
    // A queue that would print on Letter by default: only what the engine asks for keeps the size.
    ASSERT_EQ(run_program({"lpadmin", "-p", kQueue, "-o", "PageSize=Letter"}).exit_code, 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string fixture(const std::string& name, double w_mm = 210, double h_mm = 297) {
    const std::string path = dir_ + "/" + name;
    write_fixture_pdf(path, w_mm, h_mm, cheque_marks());
    return path;
  }
  int start_engine(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), VANTREL_ENGINE_PATH);
    return start_program(args, dir_ + "/engine.log", env);
  }
  std::string engine_log() {
    std::ifstream in(dir_ + "/engine.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
  vantrel::testing::X11 x11_;
};

TEST_F(EngineWindows, ViewerShowsTheFileUntilClosed) {
  const std::string pdf = fixture("cheque_preview_1765800000000.pdf");
  const int pid = start_engine({pdf});
  const Window window = find_window("cheque_preview_1765800000000.pdf");
  ASSERT_NE(window, 0u) << engine_log();
  x11_.request_close(window);
  EXPECT_EQ(wait_program(pid), 0) << engine_log();
}

// The application records a dialog print by the dialog's end: a dialog left without printing must
// never end as a print does.
TEST_F(EngineWindows, DialogSaysItDidNotPrintWhenCancelledOrClosed) {
  const std::string pdf = fixture("cheque_dialog_1765800000000.pdf");
  for (const char* how : {"Escape", "close"}) {
    SCOPED_TRACE(how);
    const int pid = start_engine({"-print-dialog", "-print-settings", "paper=A4,portrait,noscale", pdf});
    const Window window = find_window("Print cheque_dialog_1765800000000.pdf");
    ASSERT_NE(window, 0u) << engine_log();
    if (std::string(how) == "close") {
      x11_.request_close(window);
    } else {
      press(window, "Escape");
    }
    EXPECT_EQ(wait_program(pid), engine::kExitCancelled) << engine_log();
  }
  EXPECT_NE(engine_log().find("vantrel print engine: the print dialog was closed without printing\n"), std::string::npos)
      << engine_log();
  EXPECT_EQ(engine_log().find(engine::kPrintedOnPrefix), std::string::npos) << engine_log();
  ASSERT_TRUE(wait_for_idle_server());
  EXPECT_TRUE(printed_files(kQueue).empty());
}

TEST_F(EngineWindows, DialogPrintsThePageUnscaled) {
  struct Case {
    const char* setting;
    double width_mm, height_mm;
    bool rendered;  // drawn page by page, as for a printer that does not take PDF
  };
  const Case table[] = {
      {"paper=A4,portrait,noscale", 210, 297, false},
      {"paper=180mm x 90mm,noscale", 180, 90, false},
      {"paper=A4,portrait,noscale", 210, 297, true},
      {"paper=180mm x 90mm,noscale", 180, 90, true},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::string(c.setting) + (c.rendered ? ", rendered" : ", as PDF"));
    if (c.rendered && !kEngineHasTestHooks) continue;
    clear_printed_files(kQueue);
    const std::string pdf = fixture("cheque dialog.pdf", c.width_mm, c.height_mm);
    const int pid = start_engine({"-print-dialog", "-print-settings", c.setting, pdf},
                                 {std::string("VANTREL_TEST_ENGINE_RENDER=") + (c.rendered ? "1" : "0")});
    const Window window = find_window("Print cheque dialog.pdf");
    ASSERT_NE(window, 0u) << engine_log();
    press(window, "Return");  // "Print" on the default destination
    ASSERT_EQ(wait_program(pid), 0) << engine_log();
    EXPECT_NE(engine_log().find(std::string(engine::kPrintedOnPrefix) + kQueue + "\n"), std::string::npos) << engine_log();
    ASSERT_TRUE(wait_for_idle_server());
    const auto files = printed_files(kQueue);
    ASSERT_EQ(files.size(), 1u);
    expect_printed_unscaled(pdf, files[0], c.width_mm, c.height_mm, /*text_kept=*/!c.rendered);
  }
}

// The dialog is where a user may ask for more copies or pages per sheet; it opens at one of each
// whatever the queue's defaults, so a plain "Print" gives one cheque, alone on its sheet, as drawn.
TEST_F(EngineWindows, DialogOpensAtOneCopyAndOnePagePerSheetWhateverTheQueueSays) {
  for (const char* d : {"copies-default=2", "number-up-default=2"}) {
    ASSERT_EQ(run_program({"lpadmin", "-p", kQueue, "-o", d}).exit_code, 0) << d;
  }
  const std::string pdf = fixture("cheque dialog.pdf");
  const int pid = start_engine({"-print-dialog", "-print-settings", "paper=A4,portrait,noscale", pdf});
  const Window window = find_window("Print cheque dialog.pdf");
  ASSERT_NE(window, 0u) << engine_log();
  press(window, "Return");  // "Print" as the dialog opened
  const int code = wait_program(pid);
  for (const char* d : {"copies-default", "number-up-default"}) run_program({"lpadmin", "-p", kQueue, "-R", d});
  ASSERT_EQ(code, 0) << engine_log();
  ASSERT_TRUE(wait_for_idle_server());
  const auto files = printed_files(kQueue);
  ASSERT_EQ(files.size(), 1u);
  expect_printed_unscaled(pdf, files[0], 210, 297);
  const auto job = job_attributes(last_job_id(), {"copies", "number-up"});
  EXPECT_EQ(job.count("copies") ? job.at("copies") : "", "1");
  EXPECT_EQ(job.count("number-up") ? job.at("number-up") : "", "1");
}

// A queue's defaults may mirror the page, label or frame it, turn it, make a booklet of it, print
// only even pages, put a banner sheet first or, on a two-sided printer, reverse the order, which
// puts the cheque on the back of the sheet. The dialog shows none of that: "Print" as it opens
// gives the cheque once, as composed, on the front of one sheet.
TEST_F(EngineWindows, DialogPrintsTheChequeAsComposedWhateverTheQueueSays) {
  struct Case {
    const char* label;
    const char* queue;
    const char* queue_default;  // lpadmin -o
  };
  const Case table[] = {
      {"mirrored", kDriven, "mirror-default=true"},
      {"a page label", kDriven, "page-label-default=VOID-COPY"},
      {"a border", kDriven, "page-border-default=double"},
      {"landscape", kDriven, "landscape-default=true"},
      {"a booklet", kDriven, "booklet-default=on"},
      {"even pages only", kDriven, "page-set-default=even"},
      {"a banner sheet first", kDriven, "job-sheets-default=standard,none"},
      {"as the two-sided queue is", kTwoSided, nullptr},
      {"reversed on two sides", kTwoSided, "outputorder-default=reverse"},
  };
  const std::string pdf = fixture("cheque dialog.pdf");
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    clear_printed_files(c.queue);
    if (c.queue_default) ASSERT_EQ(run_program({"lpadmin", "-p", c.queue, "-o", c.queue_default}).exit_code, 0);
    ASSERT_EQ(run_program({"lpadmin", "-d", c.queue}).exit_code, 0);
    const int pid = start_engine({"-print-dialog", "-print-settings", "paper=A4,portrait,noscale", pdf});
    const Window window = find_window("Print cheque dialog.pdf");
    if (window) press(window, "Return");  // "Print" as the dialog opened
    const int code = window ? wait_program(pid) : -1;
    if (c.queue_default) {
      const std::string name = c.queue_default;
      run_program({"lpadmin", "-p", c.queue, "-R", name.substr(0, name.find('='))});
    }
    run_program({"lpadmin", "-d", kQueue});
    ASSERT_NE(window, 0u) << engine_log();
    ASSERT_EQ(code, 0) << engine_log();
    ASSERT_TRUE(wait_for_idle_server());
    const auto files = printed_files(c.queue);
    ASSERT_EQ(files.size(), 1u);
    expect_printed_unscaled(pdf, files[0], 210, 297);
    EXPECT_FALSE(printed_two_sided(files[0]));
  }
}

TEST_F(EngineWindows, NoWindowForAFileThatIsNotAPdf) {
  const std::string text = dir_ + "/notes.pdf";
  std::ofstream(text) << "plain text\n";
  const std::string good = fixture("good.pdf");
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> env = {};
  };
  const Case table[] = {
      {"viewer, missing file", {VANTREL_ENGINE_PATH, dir_ + "/none.pdf"}, 2},
      {"viewer, not a PDF", {VANTREL_ENGINE_PATH, text}, 2},
      {"dialog, not a PDF", {VANTREL_ENGINE_PATH, "-print-dialog", "-print-settings", "paper=A4", text}, 2},
      {"viewer, no display", {VANTREL_ENGINE_PATH, good}, 5, {"DISPLAY="}},
      {"dialog, no display", {VANTREL_ENGINE_PATH, "-print-dialog", good}, 5, {"DISPLAY="}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(run_program(c.args, c.env).exit_code, c.exit_code);
  }
}

// Some hardened systems refuse memory files, and some have no /proc: the windows still open, their
// module loaded from a file of its own in the private print folder that is gone once loaded.
TEST_F(EngineWindows, WindowsOpenWhereCodeCannotBeLoadedFromMemory) {
  const std::string runtime = dir_ + "/runtime";
  fs::create_directories(runtime);
  const std::string pdf = fixture("cheque_preview_1765800000001.pdf");
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool dialog;
  } cases[] = {
      {"memory files refused", {"VANTREL_SHIM_NO_MEMFD=1"}, false},
      {"no /proc", {"VANTREL_SHIM_NO_PROC=1"}, false},
      {"neither, print dialog", {"VANTREL_SHIM_NO_MEMFD=1", "VANTREL_SHIM_NO_PROC=1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto env = c.env;
    env.insert(env.end(), {"LD_PRELOAD=" VANTREL_MEMORY_LOAD_SHIM, "XDG_RUNTIME_DIR=" + runtime});
    const int pid = c.dialog ? start_engine({"-print-dialog", "-print-settings", "paper=A4,portrait,noscale", pdf}, env)
                             : start_engine({pdf}, env);
    const Window window = find_window(std::string(c.dialog ? "Print " : "") + "cheque_preview_1765800000001.pdf");
    ASSERT_NE(window, 0u) << engine_log();
    // Loaded and removed while the window is up.
    EXPECT_TRUE(fs::is_empty(runtime + "/vantrel"));
    if (c.dialog) {
      press(window, "Escape");
    } else {
      x11_.request_close(window);
    }
    EXPECT_EQ(wait_program(pid), c.dialog ? engine::kExitCancelled : engine::kExitOk) << engine_log();
  }
}

TEST_F(EngineWindows, WindowsThatCannotBeLoadedAtAllHaveAnExitCodeAndAMessage) {
  const std::string not_a_folder = dir_ + "/plain file";
  std::ofstream(not_a_folder) << "x";
  const std::string pdf = fixture("good.pdf");
  const auto run = run_program({VANTREL_ENGINE_PATH, pdf}, {"LD_PRELOAD=" VANTREL_MEMORY_LOAD_SHIM, "VANTREL_SHIM_NO_MEMFD=1",
                                                            "XDG_RUNTIME_DIR=", "TMPDIR=" + not_a_folder});
  EXPECT_EQ(run.exit_code, 8);
  EXPECT_EQ(run.output, "vantrel print engine: cannot load its windows: memory file: Operation not permitted; the print "
                        "folder " + not_a_folder + "/vantrel-" + std::to_string(geteuid()) +
                        "/ cannot be created: Not a directory (os error 20)\n");
}

}  // namespace
}  // namespace vantrel::engine_test
