#include "call_waits.h"

#include "engine_args.h"
#include "system_command_bodies.h"

namespace vantrel {

std::chrono::milliseconds print_close_wait() { return engine::kPrintDeadline + std::chrono::seconds(5); }

// A closed window stays for a print, however many calls run before it: the printer list within
// its bound, the dialog and the preview, which start their programs and answer.
CallWaits app_call_waits() {
  return [listing = printing::PrintingSetup().listing_bound](const std::string& name) {
    if (name == "print_pdf_direct") return CallWait{true, print_close_wait()};
    if (name == "get_system_printers") return CallWait{false, listing};
    return CallWait{false, std::chrono::seconds(5)};
  };
}

}  // namespace vantrel
