#pragma once
// Test-only switches, read from the environment only in builds made with VANTREL_TEST_HOOKS.
// A release build reads none of them:
//   VANTREL_TEST_FAIL_THREAD=1    the context thread cannot be started
//   VANTREL_TEST_FAIL_CONTEXT=1   building the application context fails
//   VANTREL_TEST_AUTOMATION=1     WebKit automation (WebDriver) may control the main view
//   VANTREL_TEST_EVAL=<js>        body of an async function run in the page once it has loaded;
//                                 its JSON result is logged as "test eval: <json>"
//   VANTREL_TEST_FAIL_FETCH=<text>, VANTREL_TEST_FAIL_FETCH_WHILE=<file>
//                                 requests for page files whose address holds <text> fail
//                                 while <file> exists
//   VANTREL_TEST_LOG_CONTEXT_MENUS=1  each context menu's entries are logged ("context menu over")
//   VANTREL_TEST_SLOW_START_MS=<n> start-up pauses n ms between taking the data folder and
//                                 owning the name on the session bus
//   VANTREL_TEST_SLOW_EXIT_MS=<n>  the process ends n ms after its window has gone
//   VANTREL_TEST_HOLD_EXIT_WHILE=<file>  after its window has gone, the process does not end
//                                 while <file> exists
//   VANTREL_TEST_START_ANSWER=yes|no  a dialog shown before the window is answered as soon as it
//                                 is on screen (yes: its action; no: quit, or close a notice)
//   VANTREL_TEST_CLOSE_ANSWER=yes|no  the close's question about a change not stored, answered so
// A build with the hooks also offers the web view's developer tools.
#include <cstdlib>
#include <string>

namespace vantrel {

#ifdef VANTREL_TEST_HOOKS
inline constexpr bool kTestHooksBuilt = true;
#else
inline constexpr bool kTestHooksBuilt = false;
#endif

inline const char* test_hook_value(const char* name) {
#ifdef VANTREL_TEST_HOOKS
  return std::getenv(name);
#else
  (void)name;
  return nullptr;
#endif
}

inline bool test_hook_set(const char* name) {
  const char* v = test_hook_value(name);
  return v && *v && std::string(v) != "0";
}

}  // namespace vantrel
