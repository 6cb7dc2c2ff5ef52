#pragma once
// The window shell: GTK window, WebKit web view, our URL scheme and the page bridge.
// Only this folder includes GTK and WebKit.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "asset_table.h"
#include "page_command.h"
#include "page_rules.h"

namespace vantrel {

struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";  // a page of our own files
  std::string title;
  int width = 800, height = 600;
  int min_width = 0, min_height = 0;
  bool center = false;
  bool resizable = true;
  bool devtools = false;
};

// Test builds only: every request for a page file whose address holds `text` fails, as a lost
// load would, for as long as the file `while_exists` exists. Empty `text`: no request fails.
struct FetchFault {
  std::string text;
  std::filesystem::path while_exists;
};

struct ShellSetup {
  WindowConfig window;
  const AssetSource* assets = nullptr;     // outlives the event loop
  CommandHandler handler;                  // every page command goes here
  std::filesystem::path data_dir;          // persistent website data (local storage)
  std::filesystem::path cache_dir;
  std::vector<std::uint8_t> icon_png;      // the window's icon; empty for none
  // What a window closed while the page has calls open waits for: it stays, showing that it is
  // finishing the print, for their answers to be delivered and stored by the page, within what the
  // calls still to run may take (page_rules.h); then it goes regardless. None: it closes at once.
  CallWaits call_waits;
  // An answer that arrives for a closing window and must be read before it goes (a print that did
  // not print): its text, shown in a dialog over the window; empty for any other answer.
  std::function<std::string(const std::string& name, bool ok, const nlohmann::json& value)> must_read;
  bool log_context_menus = false;          // test builds only: each context menu's entries
  bool automation = false;                 // WebDriver control, test builds only
  std::string test_eval;                   // test builds only: run in the page once loaded
  FetchFault fetch_fault;                  // test builds only: page files that fail to load
  std::function<void()> on_window_gone;    // once, as the main window goes (before the loop ends)
  // Each time one of our pages has loaded: a sender of events addressed to it (page_command.h).
  std::function<void(PageEventSender)> on_page_loaded;
  // The display has gone and the process is about to end: runs on the loop's thread, and may wait.
  std::function<void()> on_display_lost;
  // Test builds only: the close's question about a change not stored, answered once shown.
  std::optional<bool> close_answer;
  // A hazard the user must know of, shown in a dialog over the window; none when the title is empty.
  std::string notice_title, notice_text;
};

// A dialog of its own, before the main window (and its web view) is made: a notice with a close
// button, or a question whose safe answer (`no`) is the default.
struct StartDialog {
  std::string title, text;
  bool question = false;
  std::string yes, no;  // the question's buttons
  std::optional<bool> answer_when_shown;  // test builds only: the answer given once it is shown
};
// Runs until it is answered; true when the user chose `yes`.
bool shell_start_dialog(const StartDialog& dialog);

// Opens the windowing runtime without command-line arguments; false when there is no display.
bool shell_open_display();

// Runs `task` on the event loop's thread at the loop's next turn; callable from any thread.
void post_to_event_loop(std::function<void()> task);

// Creates the window at the loop's first turn and runs the event loop until the last window
// has closed. SIGTERM and SIGINT close it as its close button does, waiting for a print on its way. As the window goes, the copy gives up its name on the session bus (instance.h),
// then runs `on_window_gone`.
void shell_run(ShellSetup setup);

}  // namespace vantrel
