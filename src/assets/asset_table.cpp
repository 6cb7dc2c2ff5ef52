/*
 * Serves the built-in page files. find binary-searches the path-sorted entries. lookup checks that
 * the entry's stream lies inside the blob and decodes it into a new buffer. get keeps only a found
 * result.
 */
#include "asset_table.h"

#include <algorithm>

#include <brotli/decode.h>

namespace vantrel {

std::optional<Bytes> decode_brotli(std::span<const std::uint8_t> stream, std::size_t size) {
  // One spare byte lets a stream that decodes to more than `size` be caught as an error.
  Bytes out(size + 1);
  // This is the room in out going in, and the bytes the decoder wrote coming back. A stream that
  // decodes one byte too long fills the spare byte and fails the size check.
  std::size_t out_size = out.size();
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &out_size, out.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != size) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

const AssetEntry* AssetSource::find(std::string_view path) const {
  const AssetEntry* begin = table_.entries;
  const AssetEntry* end = table_.entries + table_.count;
  const AssetEntry* it = std::lower_bound(
      begin, end, path, [](const AssetEntry& e, std::string_view p) { return e.path < p; });
  return it != end && it->path == path ? it : nullptr;
}

LookupResult AssetSource::lookup(std::string_view path) const {
  const AssetEntry* e = find(path);
  if (!e) return {LookupStatus::absent, {}};
  // The offset is widened before the add, so the two 32-bit fields are not summed in 32 bits. A
  // stream that reaches past the blob is reported undecodable and never read.
  if (std::size_t{e->offset} + e->compressed_size > table_.blob_size) {
    return {LookupStatus::undecodable, {}};
  }
  auto bytes = decode_brotli({table_.blob + e->offset, e->compressed_size}, e->size);
  if (!bytes) return {LookupStatus::undecodable, {}};
  return {LookupStatus::found, std::move(*bytes)};
}

std::optional<Bytes> AssetSource::get(std::string_view path) const {
  auto r = lookup(path);
  if (r.status != LookupStatus::found) return std::nullopt;
  return std::move(r.bytes);
}

}  // namespace vantrel
