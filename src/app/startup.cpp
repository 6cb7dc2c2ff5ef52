#include "startup.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <glib.h>

#include "app_context.h"
#include "call_waits.h"
#include "command_queue.h"
#include "glib_writer.h"
#include "logger.h"
#include "private_tree.h"
#include "shell.h"
#include "single_copy.h"
#include "storage_start.h"
#include "stored_check.h"
#include "test_hooks.h"
#include "system_command_bodies.h"

namespace vantrel {

extern const AssetTable ASSET_TABLE;

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

// In the data folder: each direct print of a cheque until the page has stored its record.
constexpr const char* kPrintJournalName = "prints.json";

struct ContextJob {
  AssetTable table;
  std::optional<AppContext> context;
  std::string failure;
};

void* context_thread(void* p) {
  auto* job = static_cast<ContextJob*>(p);
  pthread_setname_np(pthread_self(), "app-context");
  try {
    job->context = build_app_context(job->table);
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

AppContext create_context() {
  ContextJob job{ASSET_TABLE, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The test hook asks for a stack no system can give, to reach the real failure path.
  const std::size_t stack = test_hook_set("VANTREL_TEST_FAIL_THREAD") ? SIZE_MAX / 2 : kContextStack;
  int rc = pthread_attr_setstacksize(&attr, stack);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, context_thread, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) throw Fatal("unable to create thread with 8MiB stack: " + std::string(std::strerror(rc)));
  pthread_join(thread, nullptr);
  if (!job.context) {
    // Nothing is unwound: no window, no log file, one line.
    std::fprintf(stderr, "vantrel: the application context failed while it was being created: %s\n",
                 job.failure.c_str());
    std::fflush(stderr);
    _exit(kFatalExitCode);
  }
  return std::move(*job.context);
}

std::filesystem::path data_folder(const AppConfig& config) {
  return std::filesystem::path(g_get_user_data_dir()) / config.identifier;
}

// Test builds: the process ends as slowly as on a busy machine, after its window has gone; or
// stays closing until the test lets it go, so that a later start meets it closing however long
// that start takes to come.
void slow_exit_for_test() {
  if (const char* ms = test_hook_value("VANTREL_TEST_SLOW_EXIT_MS")) g_usleep(1000 * std::atol(ms));
  if (const char* hold = test_hook_value("VANTREL_TEST_HOLD_EXIT_WHILE")) {
    std::error_code error;
    while (*hold && std::filesystem::exists(hold, error)) g_usleep(20 * 1000);
  }
}

}  // namespace

void run_application() {
  // A closed standard output must not end the program when a log line goes there.
  std::signal(SIGPIPE, SIG_IGN);
  install_glib_log_writer();

  AppContext context = create_context();

  const AppConfig& config = context.config;
  g_set_prgname(config.identifier.c_str());
  g_set_application_name(config.product_name.c_str());
  if (!shell_open_display()) throw Fatal("unable to build the application: cannot open the display");

  const auto data_dir = data_folder(config);
  // Nothing of the folder is touched before it is ours (no log line, no web view data).
  const FolderClaim claim = claim_data_folder(config.identifier, config.product_name, data_dir, print_close_wait());
  if (!claim.run) return;

  try {
    install_logger(data_dir / "logs" / log_file_name(context.package.name));
  } catch (const std::exception& e) {
    throw Fatal(std::string("unable to build the application: ") + e.what());
  }
  // The register is the user's alone; earlier versions left it readable by every local user.
  for (const auto& failure : os::make_private_tree(data_dir)) {
    g_warning("cannot keep the data folder private: %s", failure.c_str());
  }
  for (const auto& warning : context.warnings) g_warning("%s", warning.c_str());
  if (!claim.warning.empty()) g_warning("%s", claim.warning.c_str());
  if (!claim.record_warning.empty()) {
    g_warning("%s: the folder is locked, but a later start cannot name this process", claim.record_warning.c_str());
  }
  if (claim.name_taken) {
    g_message("%s is owned by another process on the session bus; a second start cannot bring this window forward",
              config.identifier.c_str());
  }

  if (!guard_storage_at_start(data_dir, config.product_name)) return;

  ShellSetup setup;
  setup.window = config.main_window;
  // The developer tools (Inspect Element among them) belong to test builds, not to the released one.
  setup.window.devtools = config.main_window.devtools && kTestHooksBuilt;
  setup.assets = context.assets.get();
  // Never destroyed: a command may still wait for its child when the last window closes, and the
  // process ends without waiting for it.
  printing::PrintingSetup machine = printing::system_printing_setup();
  machine.data_folder = data_dir;
  const auto journal = std::make_shared<printing::PrintJournal>(data_dir / kPrintJournalName, printing::log_print_warning);
  machine.journal = journal;
  static auto* bodies = new printing::SystemCommandBodies(std::move(machine));
  static auto* commands = new CommandQueue(*bodies, post_to_event_loop);
  // Whether a change reached the disk is told on the event loop, not behind the prints in the queue.
  setup.handler = [queue = commands->handler(), data_dir](PageCommand command) {
    if (command.name != kConfirmStored) return queue(std::move(command));
    confirm_stored(data_dir, std::move(command));
    return true;
  };
  if (const char* answer = test_hook_value("VANTREL_TEST_CLOSE_ANSWER")) setup.close_answer = std::string(answer) == "yes";
  setup.data_dir = data_dir;
  setup.cache_dir = std::filesystem::path(g_get_user_cache_dir()) / config.identifier;
  setup.icon_png = std::move(context.window_icon_png);
  setup.call_waits = app_call_waits();
  // The user who closed the window mid-print must learn that the cheque did not print (or may
  // not have): the page that would have said so is going.
  setup.must_read = [](const std::string& name, bool ok, const nlohmann::json& value) -> std::string {
    if (name != "print_pdf_direct") return "";
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (ok && text == printing::kPrintedAnswer) return "";
    return printing::unprinted_text(text);
  };
  setup.log_context_menus = test_hook_set("VANTREL_TEST_LOG_CONTEXT_MENUS");
  setup.automation = test_hook_set("VANTREL_TEST_AUTOMATION");
  if (const char* eval = test_hook_value("VANTREL_TEST_EVAL")) setup.test_eval = eval;
  if (const char* text = test_hook_value("VANTREL_TEST_FAIL_FETCH")) {
    const char* marker = test_hook_value("VANTREL_TEST_FAIL_FETCH_WHILE");
    setup.fetch_fault = {text, marker ? marker : ""};
  }
  setup.on_window_gone = closing_data_folder;
  // The process cannot outlive its display; a print on its way gets its answer first, which the
  // journal keeps for the next start to record.
  setup.on_display_lost = [journal] {
    if (journal->wait_for_answers(print_close_wait())) return;
    g_warning("a print had no answer when the process ended: the next start names it as one to check at the printer");
  };
  if (!claim.warning.empty()) {
    setup.notice_title = config.product_name + " cannot lock its data folder";
    setup.notice_text = claim.warning;
  }
  shell_run(std::move(setup));
  slow_exit_for_test();
}

}  // namespace vantrel
