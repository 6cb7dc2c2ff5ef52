#pragma once
// A small in-memory file table for tests, compressed the way the packer does it.
#include <map>
#include <string>
#include <vector>

#include <brotli/encode.h>

#include "asset_table.h"

namespace vantrel::testing {

inline Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

class FixtureTable {
 public:
  // `files` maps a key to its content; `aliases` maps a key to another key's payload;
  // `corrupt` keys get a payload that is not Brotli.
  FixtureTable(const std::map<std::string, std::string>& files,
               const std::map<std::string, std::string>& aliases = {},
               const std::vector<std::string>& corrupt = {}) {
    std::map<std::string, AssetEntry> rows;
    for (const auto& [key, content] : files) rows[key] = add(key, content);
    for (const auto& [alias, target] : aliases) rows[alias] = rows.at(target);
    for (const auto& key : corrupt) {
      AssetEntry e = add(key, "garbage");
      for (std::size_t i = e.offset; i < e.offset + e.compressed_size; ++i) blob_[i] ^= 0xA5;
      rows[key] = e;
    }
    for (auto& [key, e] : rows) {
      keys_.push_back(key);
      entries_.push_back(e);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].path = keys_[i];
  }
  FixtureTable(const FixtureTable&) = delete;

  AssetTable table() const { return {entries_.data(), entries_.size(), blob_.data(), blob_.size()}; }

 private:
  AssetEntry add(const std::string&, const std::string& content) {
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 16;
    Bytes out(size);
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const std::uint8_t*>(content.data()), &size, out.data());
    AssetEntry e{{}, static_cast<std::uint32_t>(blob_.size()), static_cast<std::uint32_t>(size),
                 static_cast<std::uint32_t>(content.size())};
    blob_.insert(blob_.end(), out.begin(), out.begin() + static_cast<long>(size));
    return e;
  }

  std::vector<std::string> keys_;  // reserved before the views are taken
  std::vector<AssetEntry> entries_;
  Bytes blob_;
};

}  // namespace vantrel::testing
