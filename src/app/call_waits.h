#pragma once
// How long a window closed during the page's calls stays for their answers.
#include <chrono>

#include "page_rules.h"

namespace vantrel {

// How long a window closed during a print stays for that print's answer: a print gives up within
// the engine's deadline; the rest covers writing its file, starting the engine, and the page
// storing the answer. Also how long a later start waits for a copy that is closing.
std::chrono::milliseconds print_close_wait();

// What a window closed with the call `name` open makes of it.
CallWaits app_call_waits();

}  // namespace vantrel
