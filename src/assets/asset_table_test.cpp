/*
 * Drives AssetSource over small fixture tables. It covers exact-key look-ups, a fresh buffer per
 * call, decode_brotli's strict length check and the blob bounds check in lookup.
 */
#include "asset_table.h"

#include <gtest/gtest.h>

#include "asset_fixture.h"

namespace vantrel {
namespace {

using testing::bytes_of;
using testing::FixtureTable;

TEST(AssetSource, LooksUpExactKeysOnly) {
  FixtureTable files({{"/a.txt", "alpha"}, {"/b/c.txt", ""}, {"/b c.txt", "blank"}}, {}, {"/bad"});
  AssetSource assets(files.table());
  struct Case {
    const char* key;
    LookupStatus status;
    const char* content;
  };
  // Near misses by case, leading slash or trailing space are absent. "/zzz" sorts after every key,
  // so lower_bound reaches the end.
  const Case cases[] = {
      {"/a.txt", LookupStatus::found, "alpha"},
      {"/b/c.txt", LookupStatus::found, ""},  // an empty file is a file
      {"/b c.txt", LookupStatus::found, "blank"},
      {"/A.txt", LookupStatus::absent, ""},   // case-sensitive
      {"a.txt", LookupStatus::absent, ""},
      {"/a.txt ", LookupStatus::absent, ""},
      {"/", LookupStatus::absent, ""},
      {"", LookupStatus::absent, ""},
      {"/zzz", LookupStatus::absent, ""},     // past the last key
      {"/bad", LookupStatus::undecodable, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    LookupResult r = assets.lookup(c.key);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.bytes, bytes_of(c.content));
  }
}

TEST(AssetSource, EachLookupDecodesAFreshBuffer) {
  FixtureTable files(std::map<std::string, std::string>{{"/a", "same"}});
  AssetSource assets(files.table());
  // Writing into the first result must not show in the second, because each get decodes into a new
  // vector.
  auto first = assets.get("/a").value();
  first[0] = 'X';
  EXPECT_EQ(assets.get("/a").value(), bytes_of("same"));
}

TEST(DecodeBrotli, RefusesAStreamOfTheWrongLength) {
  FixtureTable files(std::map<std::string, std::string>{{"/a", "four"}});
  AssetTable t = files.table();
  std::span<const std::uint8_t> stream(t.blob + t.entries[0].offset, t.entries[0].compressed_size);
  EXPECT_TRUE(decode_brotli(stream, 4).has_value());
  // For 3, out holds 4 bytes, the stream decodes to 4, and out_size 4 differs from 3. For 5, it
  // decodes to 4 in a 6-byte buffer. The shortened stream fails inside the decoder itself.
  EXPECT_FALSE(decode_brotli(stream, 3).has_value());
  EXPECT_FALSE(decode_brotli(stream, 5).has_value());
  EXPECT_FALSE(decode_brotli(stream.first(stream.size() - 1), 4).has_value());
}

TEST(AssetSource, PayloadOutsideTheBlobIsUndecodable) {
  FixtureTable files(std::map<std::string, std::string>{{"/a", "four"}});
  AssetTable t = files.table();
  AssetEntry entry = t.entries[0];
  // An offset equal to blob_size puts the stream's end past the blob, so lookup answers
  // undecodable before decoding.
  entry.offset = static_cast<std::uint32_t>(t.blob_size);
  AssetSource assets({&entry, 1, t.blob, t.blob_size});
  EXPECT_EQ(assets.lookup("/a").status, LookupStatus::undecodable);
}

}  // namespace
}  // namespace vantrel
