#pragma once
// The ways a session ends a running copy besides the window's close button: a logout, a shutdown
// or a terminal's Ctrl+C (signals), and the display going away.
#include <functional>
#include <vector>

#include "page_command.h"

namespace vantrel {

// The session is asked not to log out while a print command is on its way: its answer and the
// cheque's record would be lost with the process. Released as the answer is given.
CommandHandler inhibit_logout_while_printing(CommandHandler handler);

// SIGTERM and SIGINT run `close` on the event loop (each time one comes), in place of ending the
// process there and then. Answers the loop's sources, to be removed once the loop has ended.
std::vector<unsigned> on_end_signals(std::function<void(const char* signal)> close);

// The X display has gone (its server ended): nothing can be shown any more and the process must
// end, but `before_exit` runs first, on the loop's thread (a print's answer is kept meanwhile).
// Call once the display is open; nothing is done on a display other than X11's.
void on_display_lost(std::function<void()> before_exit);

}  // namespace vantrel
