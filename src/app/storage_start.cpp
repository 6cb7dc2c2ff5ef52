/*
 * Runs before the web view opens the register. It reads the stored file's facts and lets
 * storage_verdict judge them. Then it either stops the start with a notice, asks to bring back the
 * good copy, or goes on. Every start that goes on ends by taking a fresh good copy.
 */
#include "storage_start.h"

#include <glib.h>

#include "shell.h"
#include "storage_files.h"
#include "storage_guard.h"
#include "test_hooks.h"

namespace vantrel {
namespace {

// The result is none when the hook is unset, as in every release build. When it is set, only the
// exact text yes counts as yes, and any other text is no.
std::optional<bool> test_answer() {
  const char* answer = test_hook_value("VANTREL_TEST_START_ANSWER");
  if (!answer) return std::nullopt;
  return std::string(answer) == "yes";
}

void tell(const std::string& title, const std::string& text) {
  StartDialog d{title, text};
  d.answer_when_shown = test_answer();
  shell_start_dialog(d);
}

}  // namespace

bool guard_storage_at_start(const std::filesystem::path& data_dir, const std::string& product) {
  const StorageFacts facts = read_storage_facts(data_dir);
  const StartVerdict verdict = storage_verdict(facts, product);
  if (verdict.kind == StartVerdict::refuse) {
    g_warning("the register is not opened: %s: %s", verdict.title.c_str(), verdict.text.c_str());
    tell(verdict.title, verdict.text);
    return false;
  }
  if (verdict.kind == StartVerdict::offer_copy) {
    g_warning("%s: %s", verdict.title.c_str(), verdict.text.c_str());
    StartDialog d{verdict.title, verdict.text, true, "_Bring Back the Copy", "_Quit"};
    d.answer_when_shown = test_answer();
    if (!shell_start_dialog(d)) {
      g_message("the good copy was not brought back: the start ends, the register's file as it was");
      return false;
    }
    // An empty error means the copy was put in place. On failure the start stops rather than open
    // the lost or damaged file.
    if (const std::string error = bring_back_copy(data_dir); !error.empty()) {
      g_warning("the good copy could not be brought back: %s", error.c_str());
      tell(product + " could not bring back the register's copy",
           "The good copy could not be put in place (" + error + "). Nothing was changed.");
      return false;
    }
    g_message("brought back the good copy of the register taken %s (UTC)", facts.copy_taken->c_str());
  }
  // This also runs after a copy was brought back, and for any verdict that neither refuses nor
  // asks. A failure here is only logged, and the start still goes on.
  if (const std::string error = take_good_copy(data_dir); !error.empty()) {
    g_warning("no good copy of the register was taken at the start: %s", error.c_str());
  }
  return true;
}

}  // namespace vantrel
