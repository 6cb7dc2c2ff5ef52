/*
 * Checks the serving path end to end against a shared fixture table. Each case sends a request
 * address through serve and compares the key answered, the content type, and the bytes with what
 * the source itself returns for that key. The fixture holds files chosen to exercise the decoding
 * edge cases, content-over-ending typing, alias names and one entry whose payload does not decode.
 * Further tests check the miss and undecodable reports, the outcome with no start page, that alias
 * names share the same bytes, and percent decoding followed by UTF-8 repair.
 */
#include "serving.h"

#include <gtest/gtest.h>

#include "asset_fixture.h"

namespace vantrel {
namespace {

using testing::FixtureTable;

// The 8-byte PNG signature followed by a body, so sniffing types it image/png.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "png-body";
// Starts with FF D8 FF, the JPEG signature, which is why "/photo.png" is served as image/jpeg.
const std::string kJpeg = "\xFF\xD8\xFF\xE0jpeg-body";
// U+FFFD, the replacement character, encoded as UTF-8.
const std::string kReplacementChar = "\xEF\xBF\xBD";

const FixtureTable& fixture() {
  // The three arguments are the files, the alias names paired with their targets, and keys whose
  // payloads fail to decode; the tests below show "/broken.png" reported as undecodable and the
  // aliases answering their target's bytes.
  static const FixtureTable table(
      {
          {"/index.html", "<!doctype html><title>start</title>"},
          {"/assets/index-abc.js", "export const a = 1;"},
          {"/assets/index-abc.css", "body{}"},
          {"/manifest.json", "{}"},
          {"/icon.png", kPng},
          {"/icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
          {"/trick.svg", kPng},  // an SVG is never judged by its first bytes
          {"/photo.png", kJpeg},  // the content wins over the ending
          {"/bank-templates/PAN ASIA.jpeg", kJpeg + "pan"},
          {"/bank-templates/commercial-bank.jpeg", kJpeg + "commercial"},
          {"/settings.html", "<p>settings</p>"},
          {"/help/index.html", "<p>help</p>"},
          {"/odd%zz.json", "[1]"},
          {"/cut%4.html", "<p>cut</p>"},
          {"/caf" + kReplacementChar + ".json", "[2]"},
          {"/caf\xC3\xA9.json", "[3]"},
          {"/notes.txt", "plain"},
          {"/LICENSE", "plain"},
      },
      {{"/bank-templates/commercial bank.jpeg", "/bank-templates/commercial-bank.jpeg"},
       {"/bank-templates/commercial bank .jpeg", "/bank-templates/commercial-bank.jpeg"}},
      {"/broken.png"});
  // A function-local static, so the table is built once and shared by all tests in this file.
  return table;
}

struct Case {
  const char* url;
  std::string served;
  const char* type;
};

TEST(Serving, RequestAddressToServedFileAndType) {
  const std::string idx = "/index.html";
  // "PAN%2520ASIA" decodes only once, to "PAN%20ASIA", which is not a key, so the start page
  // answers. "Icon.png" misses because matching is case-sensitive, and "cut%4" keeps its "%" and
  // is found through the ".html" key.
  const Case cases[] = {
      {"vantrel://localhost", idx, "text/html"},
      {"vantrel://localhost/", idx, "text/html"},
      {"vantrel://localhost/index.html", idx, "text/html"},
      {"vantrel://localhost/index.html/", idx, "text/html"},
      {"vantrel://localhost/?x=1#top", idx, "text/html"},
      {"vantrel://localhost/icon.png?x#y", "/icon.png", "image/png"},
      {"vantrel://localhost/icon.png#y?x", "/icon.png", "image/png"},
      {"vantrel://localhost/assets/index-abc.js", "/assets/index-abc.js", "text/javascript"},
      {"vantrel://localhost/assets/index-abc.css", "/assets/index-abc.css", "text/css"},
      {"vantrel://localhost/manifest.json", "/manifest.json", "application/json"},
      {"vantrel://localhost/icon.svg", "/icon.svg", "image/svg+xml"},
      {"vantrel://localhost/trick.svg", "/trick.svg", "image/svg+xml"},
      {"vantrel://localhost/photo.png", "/photo.png", "image/jpeg"},
      {"vantrel://localhost/bank-templates/PAN%20ASIA.jpeg", "/bank-templates/PAN ASIA.jpeg", "image/jpeg"},
      {"vantrel://localhost/bank-templates/PAN ASIA.jpeg", "/bank-templates/PAN ASIA.jpeg", "image/jpeg"},
      {"vantrel://localhost/bank-templates/commercial%20bank%20.jpeg", "/bank-templates/commercial bank .jpeg", "image/jpeg"},
      // A "%" without two hex digits stays an ordinary character.
      {"vantrel://localhost/odd%zz.json", "/odd%zz.json", "application/json"},
      {"vantrel://localhost/cut%4", "/cut%4.html", "text/html"},
      // Decoded bytes that are not UTF-8 are repaired, valid ones kept.
      {"vantrel://localhost/caf%E9.json", "/caf" + kReplacementChar + ".json", "application/json"},
      {"vantrel://localhost/caf%c3%a9.json", "/caf\xC3\xA9.json", "application/json"},
      // The ".html" and "/index.html" look-ups, with and without a trailing "/".
      {"vantrel://localhost/settings", "/settings.html", "text/html"},
      {"vantrel://localhost/help", "/help/index.html", "text/html"},
      {"vantrel://localhost/help/", "/help/index.html", "text/html"},
      // Anything else answers the start page, typed as what is actually sent.
      {"vantrel://localhost/bank-templates/PAN%2520ASIA.jpeg", idx, "text/html"},
      {"vantrel://localhost/missing.png", idx, "text/html"},
      {"vantrel://localhost/assets/gone.js", idx, "text/html"},
      {"vantrel://localhost/settings-page", idx, "text/html"},
      {"vantrel://localhost/Icon.png", idx, "text/html"},
      {"vantrel://localhost/broken.png", idx, "text/html"},
      {"https://example.com/icon.png", idx, "text/html"},
      // Endings outside the table, or none, read as HTML.
      {"vantrel://localhost/notes.txt", "/notes.txt", "text/html"},
      {"vantrel://localhost/LICENSE", "/LICENSE", "text/html"},
  };
  AssetSource assets(fixture().table());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ServeOutcome out = serve(assets, c.url);
    ASSERT_TRUE(out.file.has_value());
    EXPECT_EQ(out.file->key, c.served);
    EXPECT_EQ(out.file->content_type, c.type);
    // Comparing against assets.get for the served key confirms that fallbacks and aliases send
    // exactly the stored payload.
    EXPECT_EQ(out.file->bytes, assets.get(c.served).value());
  }
}

TEST(Serving, UndecodablePayloadIsReportedAndTheStartPageAnswers) {
  AssetSource assets(fixture().table());
  ServeOutcome out = serve(assets, "vantrel://localhost/broken.png");
  EXPECT_EQ(out.undecodable, std::vector<std::string>{"/broken.png"});
  // After "/broken.png" fails to decode, the ".html" and "/index.html" variants are absent; the
  // start page is found, so it appears in neither list.
  EXPECT_EQ(out.misses, (std::vector<std::string>{"/broken.png.html", "/broken.png/index.html"}));
  EXPECT_EQ(out.file->key, "/index.html");
}

TEST(Serving, NothingToAnswerWithoutAStartPage) {
  // With only "/icon.png" present, all four keys for "/nowhere" miss, the start page included, so
  // no file is answered.
  FixtureTable empty(std::map<std::string, std::string>{{"/icon.png", kPng}});
  ServeOutcome out = serve(AssetSource(empty.table()), "vantrel://localhost/nowhere");
  EXPECT_FALSE(out.file.has_value());
  EXPECT_EQ(out.misses.size(), 4u);
}

// The answered key is the requested alias name rather than its target, while the bytes are
// identical.
TEST(Serving, CommercialBankAnswersTheSameBytesUnderItsThreeNames) {
  AssetSource assets(fixture().table());
  auto a = serve(assets, "vantrel://localhost/bank-templates/commercial-bank.jpeg");
  auto b = serve(assets, "vantrel://localhost/bank-templates/commercial%20bank.jpeg");
  auto c = serve(assets, "vantrel://localhost/bank-templates/commercial%20bank%20.jpeg");
  EXPECT_EQ(a.file->key, "/bank-templates/commercial-bank.jpeg");
  EXPECT_EQ(b.file->key, "/bank-templates/commercial bank.jpeg");
  EXPECT_EQ(c.file->key, "/bank-templates/commercial bank .jpeg");
  EXPECT_EQ(a.file->bytes, b.file->bytes);
  EXPECT_EQ(a.file->bytes, c.file->bytes);
}

TEST(PercentDecoding, EscapesAndUtf8Repair) {
  // For "%%41" the first "%" is followed by a non-hex "%" and stays, then "%41" becomes "A". A
  // surrogate gives one replacement per byte, whereas a cut four-byte sequence gives a single one.
  const std::pair<std::string, std::string> cases[] = {
      {"%41%4a%4A", "AJJ"},
      {"%zz", "%zz"},
      {"%4", "%4"},
      {"%", "%"},
      {"100%", "100%"},
      {"%%41", "%A"},
      {"%2F", "/"},
      {"%00", std::string(1, '\0')},
      {"%E9", kReplacementChar},                                   // lone Latin-1 byte
      {"%F0%9F%98", kReplacementChar},                             // cut four-byte sequence
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},                         // whole one kept
      {"%ED%A0%80", kReplacementChar + kReplacementChar + kReplacementChar},  // surrogate
      {"%C0%AF", kReplacementChar + kReplacementChar},             // overlong "/"
      {"%E0%80x", kReplacementChar + kReplacementChar + "x"},
      {"%F5%80", kReplacementChar + kReplacementChar},             // beyond U+10FFFF
      {"a%C3", "a" + kReplacementChar},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    // percent_decode does no repair of its own, so the test applies repair_utf8 itself, as
    // request_path does.
    EXPECT_EQ(repair_utf8(percent_decode(in)), want);
  }
}

}  // namespace
}  // namespace vantrel
