// The real executable on a private X server (started by tests/support/with-xvfb.sh).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app_process.h"
#include "window_fixture.h"
#include "x11.h"

namespace vantrel::testing {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The probe's answer as JSON; a failed probe (the page went away, say) fails the test at once.
std::optional<json> page_reply(AppProcess& app) {
  // wait_output yields the text after the "test eval" marker, which must begin with ": " and then
  // the JSON. For example, ": {\"rendered\":true}" gives {"rendered":true} after substr(2).
  // EXPECT_EQ records the failure but lets the test go on, so the check is repeated to return
  // nothing rather than parse a malformed line.
  auto line = app.wait_output("test eval");
  if (!line) return std::nullopt;
  EXPECT_EQ(line->rfind(": ", 0), 0u) << *line;
  if (line->rfind(": ", 0) != 0) return std::nullopt;
  return json::parse(line->substr(2));
}

// Runs in the page once it has loaded (test builds only): waits for the page's module script to
// draw into #root, then reports what the page sees of its host.
const char* kProbePage = R"JS(
const until = async (ok) => {
  for (let i = 0; i < 400; i++) { if (ok()) return true; await new Promise((r) => setTimeout(r, 25)); }
  return false;
};
const rendered = await until(() => document.getElementById('root')?.childElementCount > 0);
const leaf = new Image();
leaf.src = '/bank-templates/PAN ASIA.jpeg';
await leaf.decode().catch(() => {});
const svg = await fetch('/icon.svg');
// Only the page's own files run or load: a foreign script or picture is refused, a picture the
// user picked (a data: address) and a blob the page made are shown.
const refused = [];
document.addEventListener('securitypolicyviolation', (e) => refused.push(e.effectiveDirective + ' ' + e.blockedURI));
const foreign = document.createElement('script');
foreign.src = 'https://example.com/x.js';
document.head.append(foreign);
const remote = new Image();
remote.src = 'https://example.com/x.png';
const loads = async (src) => { const i = new Image(); i.src = src; return i.decode().then(() => i.naturalWidth, () => 0); };
const dot = await loads('data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==');
const blobDot = await loads(URL.createObjectURL(await (await fetch('/icon.svg')).blob()));
await until(() => refused.length >= 2);
let notFound = null;
try { await window.__VANTREL__.invoke('no_such_command', {}); } catch (e) { notFound = e; }
const popup = window.open('https://example.com/', '_blank');
location.href = 'https://example.com/';
await new Promise((r) => setTimeout(r, 300));
const before = localStorage.getItem('vantrel-window-test');
localStorage.setItem('vantrel-window-test', 'kept');
return {
  rendered, before,
  host: window.__VANTREL_HOST__,
  origin: location.origin,
  stayed: location.href, popup: popup === null,
  moduleScripts: document.querySelectorAll('script[type=module]').length,
  leafWidth: leaf.naturalWidth,
  svgType: svg.headers.get('content-type'),
  svgOrigin: svg.headers.get('access-control-allow-origin'),
  notFound, viewWidth: window.innerWidth,
  refused: refused.sort(), dot, blobDot,
};
)JS";

// The probe page rides along in VANTREL_TEST_EVAL, and the window checks run before its reply is
// read; the probe waits for the page to draw on its own.
TEST_F(WindowTest, OpensThePageInOneWindowAndEndsWithZeroWhenClosed) {
  X11 x;
  // Arguments are not for GTK or anyone else: they change nothing.
  AppProcess app(work_, env(kProbePage), {"--display=:987", "--help", "index.html"});
  auto windows = x.wait_for_windows(kTitle, 1);
  ASSERT_EQ(windows.size(), 1u) << app.err();
  const WindowInfo& w = windows[0];
  // 1280 x 860 is the opening size; the minimums come from the WM size hints and stay 0 when
  // PMinSize is not set.
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 860);
  EXPECT_EQ(w.min_width, 1024);
  EXPECT_EQ(w.min_height, 680);
  EXPECT_TRUE(w.has_icon);
  // Centred on the 1920 x 1080 screen of tests/support/with-xvfb.sh.
  EXPECT_EQ(w.x, (1920 - 1280) / 2);
  EXPECT_EQ(w.y, (1080 - 860) / 2);

  // The reply arrives only after the probe's own waits: up to 400 rounds of 25 ms for rendering,
  // then the refused loads and the 300 ms after the navigation attempt.
  auto reply = page_reply(app);
  ASSERT_TRUE(reply) << app.out() << app.err();
  json page = *reply;
  EXPECT_EQ(page["rendered"], true) << page;
  EXPECT_EQ(page["host"], true);
  EXPECT_EQ(page["origin"], "vantrel://localhost");
  EXPECT_EQ(page["moduleScripts"], 1);
  // An exact natural width shows that the template picture was served and decoded; a failed decode
  // leaves naturalWidth at 0.
  EXPECT_EQ(page["leafWidth"], 2912);
  EXPECT_EQ(page["svgType"], "image/svg+xml");
  EXPECT_EQ(page["svgOrigin"], "vantrel://localhost");
  EXPECT_EQ(page["notFound"], "Command no_such_command not found");
  EXPECT_EQ(page["viewWidth"], 1280);
  // The page sorts the refusals before replying, so the order in which the two violation events
  // fire does not matter; "img-src" sorts before "script-src-elem".
  EXPECT_EQ(page["refused"], json::array({"img-src https://example.com/x.png", "script-src-elem https://example.com/x.js"})) << page;
  EXPECT_EQ(page["dot"], 1) << page;
  // Only "more than zero" is checked, because the SVG's natural width comes from the file rather
  // than from this test.
  EXPECT_GT(page["blobDot"], 0) << page;
  // Nothing outside our own pages is shown, in this window or a new one.
  EXPECT_EQ(page["stayed"], "vantrel://localhost/index.html");
  // popup is true when window.open returned null, that is, no new window was opened.
  EXPECT_EQ(page["popup"], true);
  EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);

  x.request_close(w.id);
  EXPECT_EQ(app.wait_exit(), 0) << app.err();
  // The shell's own records reach the log file through GLib's writer, one line each.
  std::ifstream in(log_file());
  // The log is read only after the process has exited, so every line the shell wrote is already in
  // the file.
  std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("][vantrel::shell][INFO] refused navigation to https://example.com/\n"), std::string::npos)
      << log;
  // Starting at '[' shows the file opens with a record in the shell's own format rather than with
  // stray text.
  EXPECT_EQ(log.rfind('[', 0), 0u) << log;
}

TEST_F(WindowTest, LocalStorageSurvivesARestart) {
  X11 x;
  // Both rounds use the same work_ folder. The first finds nothing stored, and JSON null dumps as
  // "null". The probe then stores "kept", and the second round reads it back; a JSON string dumps
  // with its quotes, so it appears as "\"kept\"".
  for (const char* expected : {"null", "\"kept\""}) {
    SCOPED_TRACE(expected);
    AppProcess app(work_, env(kProbePage));
    auto reply = page_reply(app);
    ASSERT_TRUE(reply) << app.out() << app.err();
    EXPECT_EQ((*reply)["before"].dump(), expected);
    auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u);
    x.request_close(windows[0].id);
    ASSERT_EQ(app.wait_exit(), 0) << app.err();
  }
}

TEST_F(WindowTest, FatalStartsEndWith101AndOneLineAndNoWindow) {
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> env;
    void (*prepare)(const fs::path& data);
    const char* says;
    bool log_touched;
  };
  // A lambda with no captures converts to the plain function pointer that Case::prepare holds.
  auto no_prepare = [](const fs::path&) {};
  const Case cases[] = {
      {"no context thread", {{"VANTREL_TEST_FAIL_THREAD", "1"}}, no_prepare,
       "unable to create thread with 8MiB stack: ", false},
      {"context fails", {{"VANTREL_TEST_FAIL_CONTEXT", "1"}}, no_prepare,
       "the application context failed while it was being created", false},
      {"no display", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, no_prepare,
       "cannot open the display", false},
      {"logs is a file",
       {},
       [](const fs::path& data) {
         fs::create_directories(data / "lk.vantrel.desktop");
         std::ofstream(data / "lk.vantrel.desktop" / "logs") << "in the way";
       },
       "log folder", false},
  };
  X11 x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty data folder, so what one case prepares never reaches the
    // next.
    remove_app_folder(work_ / "data");
    c.prepare(work_ / "data");
    auto e = env();
    // Each case's entries override env(); a nullopt value, as for DISPLAY, removes that variable
    // from the child's environment.
    for (const auto& [k, v] : c.env) e[k] = v;
    // Counting starts before the start, so maps_seen reports only windows this process tried to
    // show.
    x.watch_maps();
    AppProcess app(work_, e);
    ASSERT_EQ(app.wait_exit(), 101) << app.err();
    std::string err = app.err();
    // Exactly one newline means the whole report is one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(x.maps_seen(), 0);
    // log_touched is false in every case, so none of these failures may leave a log file behind.
    EXPECT_EQ(fs::exists(log_file()), c.log_touched);
  }
}

}  // namespace
}  // namespace vantrel::testing
