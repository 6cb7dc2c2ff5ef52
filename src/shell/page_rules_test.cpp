/*
 * Table-driven checks of the shell's pure rules, each row naming its input and the outcome
 * expected. A failing row is identified through SCOPED_TRACE or a streamed label. The cases pin
 * the origin boundary and the bridge messages that are accepted and refused. They also cover the
 * reply format with invalid UTF-8, how closing waits add up, the sixty-second page-loss window,
 * and the wording the page-loss notice must keep.
 */
#include "page_rules.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PageRules, OwnPagesAndAllowedNavigation) {
  struct Case {
    const char* uri;
    bool own;
    bool navigable;  // as the page's first load
  };
  // The first five rows are ours. Host lookalikes, a port, another host, an upper-case scheme and
  // foreign schemes all fail the prefix or the boundary check.
  const Case cases[] = {
      {"vantrel://localhost/index.html", true, true},
      {"vantrel://localhost/", true, true},
      {"vantrel://localhost", true, true},
      {"vantrel://localhost?x", true, true},
      {"vantrel://localhost/bank-templates/PAN%20ASIA.jpeg", true, true},
      {"blob:vantrel://localhost/6f1c-44", false, true},  // the page's own downloads
      {"vantrel://localhost.evil.example/", false, false},
      {"vantrel://localhost:8080/", false, false},
      {"vantrel://other/index.html", false, false},
      {"VANTREL://localhost/", false, false},
      {"https://example.com/", false, false},
      {"http://127.0.0.1:5173/", false, false},
      {"file:///etc/passwd", false, false},
      {"about:blank", false, false},
      {"blob:https://example.com/1", false, false},
      {"data:text/html,<p>x</p>", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(is_own_page(c.uri), c.own);
    // The blob: row is not our own page yet can still be navigated, since navigation_allowed
    // strips the prefix before checking the origin.
    EXPECT_EQ(navigation_allowed(c.uri, false), c.navigable);
    // Once the page has loaded it is never replaced, by itself or another page of ours: only
    // the page's downloads go on.
    const bool download = std::string_view(c.uri).starts_with("blob:");
    EXPECT_EQ(navigation_allowed(c.uri, true), c.navigable && download);
  }
}

TEST(PageRules, CommandMessages) {
  using nlohmann::json;
  struct Case {
    const char* text;
    std::string name;      // empty: the message is refused
    CommandArgs args;
  };
  // The second row's "options" key is dropped from the result, and the last row shows that a blank
  // command name still parses as accepted.
  const Case cases[] = {
      {R"({"cmd":"get_system_printers","args":{}})", "get_system_printers", json::object()},
      {R"({"cmd":"print_pdf_direct","args":{"bytes":[37,80],"printerName":"HP"},"options":{"headers":{}}})",
       "print_pdf_direct", json{{"bytes", {37, 80}}, {"printerName", "HP"}}},
      {R"({"cmd":"x"})", "x", json::object()},  // arguments left out count as an empty object
      {R"({"cmd":"x","args":null})", "x", json(nullptr)},
      {R"({"cmd":"x","args":"text"})", "x", json("text")},
      {R"({"cmd":"x","raw":[0,255,7]})", "x", RawPayload{0, 255, 7}},
      {R"({"cmd":"x","raw":[]})", "x", RawPayload{}},
      {R"({"cmd":"","args":{}})", "", json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_bridge_message(c.text);
    // ASSERT ends this row on a refusal and prints its text, so the get calls below never read the
    // wrong alternative.
    ASSERT_TRUE(std::holds_alternative<BridgeMessage>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<BridgeMessage>(parsed).name, c.name);
    EXPECT_EQ(std::get<BridgeMessage>(parsed).args, c.args);
  }
  // These fail at different steps: unparsable text, a non-object, a missing or non-string cmd, a
  // raw element out of range or not an unsigned integer, a raw that is not an array, and a lone
  // surrogate the parser rejects.
  const char* refused[] = {
      "", "not json", "[]", R"("cmd")", R"({"args":{}})", R"({"cmd":5})",
      R"({"cmd":"x","raw":[256]})", R"({"cmd":"x","raw":[-1]})", R"({"cmd":"x","raw":[1.5]})",
      R"({"cmd":"x","raw":"AAE="})", R"({"cmd":"x","args":{"a":"\ud800"}})",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_bridge_message(text)));
  }
}

TEST(PageRules, ReplyEnvelope) {
  using nlohmann::json;
  EXPECT_EQ(reply_envelope(true, json::array({"HP LaserJet", "PDF"})),
            R"({"ok":true,"value":["HP LaserJet","PDF"]})");
  EXPECT_EQ(reply_envelope(false, not_found_error("print_pdf")),
            R"({"ok":false,"value":"Command print_pdf not found"})");
  // Bytes that are not UTF-8 (an operating system's error text, say) still make an answer.
  EXPECT_EQ(reply_envelope(false, std::string("bad \xFF end")),
            "{\"ok\":false,\"value\":\"bad \xEF\xBF\xBD end\"}");
}

TEST(PageRules, AClosedWindowWaitsForWhatIsStillToRunBeforeAPrint) {
  using namespace std::chrono_literals;
  // A fixed table: only print_pdf_direct keeps the window, while every other name has a wait but
  // does not keep it.
  const CallWaits waits = [](const std::string& name) {
    if (name == "print_pdf_direct") return CallWait{true, 48s};
    if (name == "get_system_printers") return CallWait{false, 15s};
    return CallWait{false, 5s};
  };
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    Names unanswered, answered;
    std::optional<std::chrono::milliseconds> wait;
  } cases[] = {
      {"nothing open", {}, {}, std::nullopt},
      {"only the printer list loading", {"get_system_printers"}, {}, std::nullopt},
      {"a dialog opening", {"print_pdf_dialog"}, {}, std::nullopt},
      {"a print", {"print_pdf_direct"}, {}, 53s},
      {"a print behind the printer list", {"get_system_printers", "print_pdf_direct"}, {}, 68s},
      {"two prints", {"print_pdf_direct", "print_pdf_direct"}, {}, 101s},
      {"a print answered, its register entry on its way", {}, {"print_pdf_direct"}, 5s},
      {"the list answered, a print to run", {"print_pdf_direct"}, {"get_system_printers"}, 53s},
  };
  // Two prints give 5 + 48 + 48 = 101 s. A dialog opening stays nullopt, because print_pdf_dialog
  // falls to the default, which does not keep the window.
  for (const auto& c : cases) EXPECT_EQ(closing_wait(c.unanswered, c.answered, waits), c.wait) << c.what;
}

TEST(PageRules, APageLostAgainSoonIsNotLoadedAnew) {
  // Times are in microseconds, as after_page_loss takes them; s is one second.
  constexpr long long s = 1000 * 1000;
  struct Case {
    long long now, last;
    PageLoss what;
  } cases[] = {
      {5 * s, 0, PageLoss::reload},  // the first loss
      {61 * s, 1 * s, PageLoss::reload},
      {61 * s - 1, 1 * s, PageLoss::give_up},
      {2 * s, 1 * s, PageLoss::give_up},
  };
  // 61 s less 1 µs after a loss at 1 s is just under kPageLossAgainUs and gives up, while a full
  // 60 s later reloads.
  for (const auto& c : cases) EXPECT_EQ(after_page_loss(c.now, c.last), c.what) << c.now << " after " << c.last;
}

TEST(PageRules, APageLossNoticeTellsOfAPrintOnItsWay) {
  const std::string unknown =
      " A print was on its way: its outcome is unknown. Check the printer's queue before printing the cheque again.";
  // Both outcomes keep the same rule: the print flag appends the warning sentence to the text and
  // leaves the title alone.
  for (const PageLoss what : {PageLoss::reload, PageLoss::give_up}) {
    const auto quiet = page_loss_notice(what, false);
    const auto printing = page_loss_notice(what, true);
    EXPECT_EQ(printing.title, quiet.title);
    EXPECT_EQ(printing.text, quiet.text + unknown);
    EXPECT_NE(quiet.text.find("as they were last written"), std::string::npos) << quiet.text;
  }
  EXPECT_EQ(page_loss_notice(PageLoss::reload, false).title, "The page had to be restarted");
  EXPECT_NE(page_loss_notice(PageLoss::give_up, false).text.find("not loaded anew"), std::string::npos);
  // Only the exact names count as prints; other commands that handle PDFs do not.
  EXPECT_TRUE(is_print_command("print_pdf_direct"));
  EXPECT_TRUE(is_print_command("print_pdf_dialog"));
  EXPECT_FALSE(is_print_command("get_data_folder_space"));
  EXPECT_FALSE(is_print_command("open_pdf_preview"));
}

}  // namespace
}  // namespace vantrel
