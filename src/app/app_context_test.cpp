/*
 * Checks build_app_context against fixture asset tables. One with a page and an icon yields the
 * fixed configuration, the page's bytes through the asset source, the icon's bytes and no
 * warnings. One without an icon, or with the icon path in the fixture's third argument, yields an
 * empty icon and exactly one warning.
 */
#include "app_context.h"

#include <gtest/gtest.h>

#include "asset_fixture.h"

namespace vantrel {
namespace {

using testing::FixtureTable;

TEST(AppContext, CarriesTheConfigurationTheFilesAndTheIcon) {
  FixtureTable files(std::map<std::string, std::string>{
      {"/index.html", "<p>start</p>"}, {"/icon.png", "\x89PNG\r\n\x1A\nicon"}});
  AppContext context = build_app_context(files.table());
  const WindowConfig& w = context.config.main_window;
  EXPECT_EQ(context.config.identifier, "lk.vantrel.desktop");
  EXPECT_EQ(context.package.name, "Vantrel");
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Vantrel - Sri Lanka Cheque Printing Desktop");
  EXPECT_EQ((std::array{w.width, w.height, w.min_width, w.min_height}), (std::array{1280, 860, 1024, 680}));
  EXPECT_TRUE(w.center && w.resizable && w.devtools);
  EXPECT_EQ(context.assets->get("/index.html"), testing::bytes_of("<p>start</p>"));
  EXPECT_EQ(context.window_icon_png, testing::bytes_of("\x89PNG\r\n\x1A\nicon"));
  EXPECT_TRUE(context.warnings.empty());
}

TEST(AppContext, AMissingIconIsAWarningForLaterAndStartGoesOn) {
  FixtureTable missing(std::map<std::string, std::string>{{"/index.html", "x"}});
  AppContext context = build_app_context(missing.table());
  EXPECT_TRUE(context.window_icon_png.empty());
  ASSERT_EQ(context.warnings.size(), 1u);
  // rfind from position 0 returns 0 only when the warning starts with this prefix, so the detail
  // after it may change without breaking the test.
  EXPECT_EQ(context.warnings[0].rfind(
                "failed to load the default window icon from the application icon resource: ", 0),
            0u);
  // The icon path given in the fixture's third argument, with the page present, must still give
  // exactly one warning.
  FixtureTable undecodable({{"/index.html", "x"}}, {}, {"/icon.png"});
  EXPECT_EQ(build_app_context(undecodable.table()).warnings.size(), 1u);
}

}  // namespace
}  // namespace vantrel
