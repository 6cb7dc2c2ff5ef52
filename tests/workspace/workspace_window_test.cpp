// The workspace in the desktop window: it is drawn from the embedded page files, and a template
// created through the settings dialog is still there, and active, after the window is reopened.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app_process.h"
#include "x11.h"

namespace vantrel::testing {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const std::string kTitle = "Vantrel - Sri Lanka Cheque Printing Desktop";
const std::string kEvalMarker = "test eval: ";

// Runs in the page once it has loaded (test builds only). It drives the controls as a user
// would: React reads entries through their native value setters and input/change events.
const char* kCreateOnce = R"JS(
const until = async (find) => {
  for (let i = 0; i < 400; i++) { const hit = find(); if (hit) return hit; await new Promise((r) => setTimeout(r, 25)); }
  throw new Error('timed out');
};
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
const setValue = (el, value) => {
  const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
  el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
};
const chooser = await until(() => document.querySelector('header select'));
const names = () => [...chooser.options].map((o) => o.textContent);
const before = { names: names(), active: chooser.selectedOptions[0].textContent };

if (!before.names.includes('Window Test Leaf')) {
  document.querySelector('[aria-label="Cheque Book Templates & Custom Sizes"]').click();
  (await until(() => button('New Bank Template'))).click();
  setValue(await until(() => document.getElementById('create-bank')), 'boc');
  setValue(document.getElementById('create-name'), '  Window Test Leaf ');
  button('Create Template').click();
  await until(() => names().includes('Window Test Leaf'));
}

const leaf = await until(() => document.querySelector('[aria-label="Cheque preview"] img'));
await leaf.decode().catch(() => {});
return {
  before,
  after: { names: names(), active: chooser.selectedOptions[0].textContent },
  origin: location.origin,
  product: document.querySelector('header')?.textContent.includes('Vantrel'),
  background: getComputedStyle(document.body).backgroundColor,
  leaf: leaf.getAttribute('src'),
  leafWidth: leaf.naturalWidth,
};
)JS";

TEST(WorkspaceWindowTest, TemplateCreatedInTheWindowSurvivesARestart) {
  char pattern[] = "/tmp/vantrel-workspace-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const fs::path work = pattern;
  const std::map<std::string, std::optional<std::string>> env{
      {"XDG_DATA_HOME", (work / "data").string()},
      {"XDG_CACHE_HOME", (work / "cache").string()},
      {"VANTREL_TEST_EVAL", kCreateOnce},
      {"VANTREL_TEST_FAIL_CONTEXT", std::nullopt},
  };
  const json standard = "Standard Sri Lanka CTS (180mm × 90mm)";
  const json both = json::array({standard, "Window Test Leaf"});

  X11 x;
  struct Run {
    const char* name;
    json names_before, active_before;
  };
  for (const Run& run : {Run{"first start", json::array({standard}), standard},
                         Run{"after a restart", both, "Window Test Leaf"}}) {
    SCOPED_TRACE(run.name);
    AppProcess app(work, env);
    auto reply = app.wait_output(kEvalMarker);
    ASSERT_TRUE(reply) << app.out() << app.err();
    json page = json::parse(*reply);
    EXPECT_EQ(page["origin"], "vantrel://localhost");
    EXPECT_EQ(page["product"], true);
    EXPECT_EQ(page["background"], "rgb(30, 30, 36)");
    EXPECT_EQ(page["before"]["names"], run.names_before) << page;
    EXPECT_EQ(page["before"]["active"], run.active_before) << page;
    EXPECT_EQ(page["after"]["names"], both) << page;
    EXPECT_EQ(page["after"]["active"], "Window Test Leaf") << page;
    // The Bank of Ceylon leaf the template was made from, served from the executable.
    EXPECT_EQ(page["leaf"], "/bank-templates/BOC.jpeg");
    EXPECT_GT(page["leafWidth"].get<int>(), 0);

    auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << app.err();
    x.request_close(windows[0].id);
    ASSERT_EQ(app.wait_exit(), 0) << app.err();
  }
  remove_app_folder(work);
}

}  // namespace
}  // namespace vantrel::testing
