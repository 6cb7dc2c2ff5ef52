/*
 * Checks dialog_outcome case by case: which exit codes count as printed, cancelled or failed, how
 * the printer and the engine's message are picked from standard error among other output, and that
 * an end by a signal is reported as not known.
 */
#include "engine_outcome.h"

#include <gtest/gtest.h>

#include "engine_args.h"

namespace vantrel::printing {
namespace {

// Builds a Finished for a normal exit with the given code and standard error.
os::Finished exited(int code, std::string err) {
  os::Finished f;
  f.exited = true;
  f.exit_code = code;
  f.err = std::move(err);
  return f;
}

// What counts as printed is what the dialog's end says: only a dialog that sent its job prints.
TEST(DialogOutcome, TheDialogsEndNamesWhetherTheChequePrinted) {
  os::Finished killed;
  // Only its signal is set, so this case relies on Finished's defaults for the rest.
  killed.signal = 9;
  struct Case {
    const char* what;
    os::Finished end;
    DialogOutcome expected;
  };
  // GTK warnings and other lines without the engine's prefix are passed over; with no prefixed
  // line the message falls back to naming the exit code.
  const Case table[] = {
      {"printed", exited(engine::kExitOk, "GTK noise\nvantrel print engine: printed on Office Laser\n"),
       {"printed", "Office Laser", "Cheque printed from the print dialog on Office Laser."}},
      {"printed, the printer unnamed", exited(engine::kExitOk, ""),
       {"printed", "", "Cheque printed from the print dialog."}},
      {"cancelled", exited(engine::kExitCancelled, "vantrel print engine: the print dialog was closed without printing\n"),
       {"not_printed", "", "Print dialog cancelled: the cheque was not printed."}},
      {"refused", exited(engine::kExitRefused, "vantrel print engine: the print job failed: Destination \"Office\" is not accepting jobs.\n"),
       {"not_printed", "", "The print dialog did not print the cheque: the print job failed: Destination \"Office\" is not accepting jobs."}},
      {"failed without a word", exited(engine::kExitNoDisplay, "(engine:1): Gtk-WARNING: cannot open display\n"),
       {"not_printed", "", "The print dialog did not print the cheque: the print engine ended with exit code 5."}},
      {"ended from outside", killed,
       {"not_known", "", "The print dialog ended before it said whether the cheque printed (the engine was ended by signal 9). "
                         "Check the printer's queue before printing again."}},
  };
  // The defaulted == compares outcome, printer and message together.
  for (const auto& c : table) EXPECT_EQ(dialog_outcome(c.end), c.expected) << c.what;
}

}  // namespace
}  // namespace vantrel::printing
