// Checks the table built into the executable against the built page it was packed from.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "asset_table.h"
#include "serving.h"

namespace vantrel {
// This is defined in the source that vantrel-pack generates.
extern const AssetTable ASSET_TABLE;

namespace {
namespace fs = std::filesystem;

Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A missing file fails the test but still yields empty bytes, so the comparison after it also
  // reports.
  EXPECT_TRUE(in) << p;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct ServedList {
  std::vector<std::string> required;
  std::map<std::string, std::string> aliases;
};

// Reads the packer's served list. "alias A -> B" makes key A serve file B. Lines starting with "/"
// are required paths or one-star patterns, and any other line is skipped.
ServedList served_list() {
  ServedList list;
  std::ifstream in(VANTREL_SERVED_LIST);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("alias ", 0) == 0) {
      auto arrow = line.find(" -> ");
      // 6 is the length of "alias ", and the target starts 4 bytes past the start of the arrow.
      list.aliases[line.substr(6, arrow - 6)] = line.substr(arrow + 4);
    } else if (!line.empty() && line[0] == '/') {
      list.required.push_back(line);
    }
  }
  return list;
}

// Width and height from a JPEG's frame header.
std::pair<int, int> jpeg_size(const Bytes& b) {
  // The loop starts past the two-byte start-of-image marker. Each segment is 0xFF, a marker byte
  // and a big-endian length that counts its own two bytes, so the next segment is 2 + length on.
  // Markers 0xC0 to 0xC3 are frame headers, with height at 5–6 and width at 7–8. A byte other than
  // 0xFF gives {0, 0}.
  for (std::size_t i = 2; i + 9 < b.size();) {
    if (b[i] != 0xFF) return {0, 0};
    std::uint8_t marker = b[i + 1];
    std::size_t length = b[i + 2] << 8 | b[i + 3];
    if (marker >= 0xC0 && marker <= 0xC3) return {b[i + 7] << 8 | b[i + 8], b[i + 5] << 8 | b[i + 6]};
    i += 2 + length;
  }
  return {0, 0};
}

TEST(EmbeddedFiles, EveryPayloadDecodesToItsSourceFile) {
  const fs::path dist = VANTREL_FRONTEND_DIST;
  const ServedList list = served_list();
  AssetSource assets(ASSET_TABLE);
  std::set<std::string> seen;
  for (const auto& entry : assets.entries()) {
    std::string key(entry.path);
    SCOPED_TRACE(key);
    seen.insert(key);
    auto alias = list.aliases.find(key);
    // An alias key is checked against its target's file. substr(1) drops the leading slash so the
    // key joins under dist.
    std::string source = alias == list.aliases.end() ? key : alias->second;
    auto decoded = assets.get(key);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, read_file(dist / source.substr(1)));
  }
  // And nothing of the built page was left out.
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    // This is the reverse check: each file on disk must appear as some key.
    if (e.is_regular_file()) {
      EXPECT_TRUE(seen.count("/" + fs::relative(e.path(), dist).generic_string())) << e.path();
    }
  }
}

TEST(EmbeddedFiles, TheListedPathsAreServedAsThemselves) {
  const ServedList list = served_list();
  AssetSource assets(ASSET_TABLE);
  std::vector<std::string> keys;
  for (const auto& e : assets.entries()) keys.emplace_back(e.path);
  for (const auto& path : list.required) {
    if (path.find('*') != std::string::npos) continue;  // hashed names: covered above
    SCOPED_TRACE(path);
    std::string url = std::string(kPageOrigin);
    // Spaces become %20, as in a request URL. The file must still come back under the listed key,
    // not under another name.
    for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
    ServeOutcome out = serve(assets, url);
    ASSERT_TRUE(out.file.has_value());
    EXPECT_EQ(out.file->key, path);
  }
}

TEST(EmbeddedFiles, LeafPicturesAreJpegsAtTheirSizes) {
  AssetSource assets(ASSET_TABLE);
  int leaves = 0;
  for (const auto& e : assets.entries()) {
    std::string key(e.path);
    if (key.rfind("/bank-templates/", 0) != 0) continue;
    SCOPED_TRACE(key);
    ++leaves;
    Bytes b = assets.get(key).value();
    EXPECT_EQ(content_type(key, b), "image/jpeg");
    auto want = key == "/bank-templates/BOC.jpeg" ? std::pair{2762, 1373} : std::pair{2912, 1440};
    EXPECT_EQ(jpeg_size(b), want);
  }
  EXPECT_EQ(leaves, 20);  // eighteen pictures, two of them under a second and third name
}

TEST(EmbeddedFiles, CommercialBankNamesShareOnePayload) {
  AssetSource assets(ASSET_TABLE);
  std::set<std::uint32_t> offsets;
  for (const auto& e : assets.entries()) {
    // The packer stores identical files as one compressed stream, so every name containing
    // commercial shares one offset.
    if (e.path.find("commercial") != std::string_view::npos) offsets.insert(e.offset);
  }
  EXPECT_EQ(offsets.size(), 1u);
  EXPECT_EQ(assets.get("/bank-templates/commercial bank .jpeg"),
            assets.get("/bank-templates/commercial-bank.jpeg"));
}

TEST(EmbeddedFiles, IconIsA512PngWithAlpha) {
  AssetSource assets(ASSET_TABLE);
  Bytes png = assets.get("/icon.png").value();
  ASSERT_GE(png.size(), 26u);
  auto be32 = [&](std::size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
  EXPECT_EQ(content_type("/icon.png", png), "image/png");
  // Width and height are the big-endian words at bytes 16 and 20. Byte 25 is the colour type,
  // where 6 is RGBA and 4 is grey with alpha.
  EXPECT_EQ(be32(16), 512);
  EXPECT_EQ(be32(20), 512);
  EXPECT_TRUE(png[25] == 6 || png[25] == 4) << "colour type " << int(png[25]) << " has no alpha";
}

}  // namespace
}  // namespace vantrel
