#pragma once
// The page's files as built into the executable: a path-sorted table over one blob of Brotli streams.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantrel {

struct AssetEntry {
  std::string_view path;        // request key, "/" first, e.g. "/index.html"
  std::uint32_t offset;         // start of the compressed stream in the blob
  std::uint32_t compressed_size;
  std::uint32_t size;           // the file's own length
};

// Plain descriptor, cheap to copy: the entries are sorted by path (byte order) and several
// entries may point at one shared payload.
struct AssetTable {
  const AssetEntry* entries;
  std::size_t count;
  const std::uint8_t* blob;
  std::size_t blob_size;
};

using Bytes = std::vector<std::uint8_t>;

// Outcome of one look-up; a key that exists but does not decode is told apart so it can be reported.
enum class LookupStatus { found, absent, undecodable };

struct LookupResult {
  LookupStatus status;
  Bytes bytes;
};

class AssetSource {
 public:
  explicit AssetSource(AssetTable table) : table_(table) {}

  // Decodes the payload afresh on every call: nothing is cached.
  LookupResult lookup(std::string_view path) const;
  std::optional<Bytes> get(std::string_view path) const;
  std::span<const AssetEntry> entries() const { return {table_.entries, table_.count}; }

 private:
  const AssetEntry* find(std::string_view path) const;
  AssetTable table_;
};

// Decodes one whole Brotli stream whose decoded length must be exactly `size`.
std::optional<Bytes> decode_brotli(std::span<const std::uint8_t> stream, std::size_t size);

}  // namespace vantrel
