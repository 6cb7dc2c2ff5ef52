#include "call_waits.h"

#include <gtest/gtest.h>

#include "engine_args.h"

namespace vantrel {
namespace {

// A window closed during a print must outlast the engine, which gives up only at its deadline:
// closed sooner, the print's answer (printed, or not) is lost with the page that would record it.
TEST(AppCallWaits, AWindowClosedDuringAPrintStaysAtLeastAsLongAsTheEngineMayTake) {
  const CallWaits waits = app_call_waits();
  const CallWait print = waits("print_pdf_direct");
  EXPECT_TRUE(print.keeps_window);
  EXPECT_GE(print.at_most, engine::kPrintDeadline);
  EXPECT_GE(print_close_wait(), engine::kPrintDeadline);

  struct Case {
    const char* what;
    std::vector<std::string> unanswered, answered;
  } cases[] = {
      {"a print running", {"print_pdf_direct"}, {}},
      {"a print behind the printer list", {"get_system_printers", "print_pdf_direct"}, {}},
      {"a print behind a preview", {"open_pdf_preview", "print_pdf_direct"}, {}},
  };
  for (const auto& c : cases) {
    const auto wait = closing_wait(c.unanswered, c.answered, waits);
    ASSERT_TRUE(wait.has_value()) << c.what;
    EXPECT_GE(*wait, engine::kPrintDeadline) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
