/*
 * Turns a page request address into one of the built-in files and names its content type.
 * request_path reduces the address to a decoded relative path, lookup_keys expands that path into
 * candidate keys ending with the start page, and serve asks the AssetSource for each key in order,
 * stopping at the first one found. Keys that are absent and keys that are present but fail to
 * decode are reported in separate lists. content_type prefers a binary signature found in the
 * bytes over the key's ending, and falls back to HTML.
 */
#include "serving.h"

#include <array>
#include <cstring>

namespace vantrel {
namespace {

// Answers -1 for anything that is not a hex digit, which is how percent_decode knows to keep a "%"
// as an ordinary character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}


struct Signature {
  std::string_view magic;
  std::size_t at;
  std::string_view type;
};

// Binary formats only: text (HTML, script, style, JSON, SVG) is never recognised by content.
constexpr std::array<Signature, 10> kSignatures{{
    {"\x89PNG\r\n\x1A\n", 0, "image/png"},
    {"\xFF\xD8\xFF", 0, "image/jpeg"},
    {"GIF87a", 0, "image/gif"},
    {"GIF89a", 0, "image/gif"},
    {"WEBP", 8, "image/webp"},
    {"%PDF-", 0, "application/pdf"},
    {std::string_view("\x00\x00\x01\x00", 4), 0, "image/x-icon"},
    {"wOFF", 0, "font/woff"},
    {"wOF2", 0, "font/woff2"},
    {std::string_view("\x00" "asm", 4), 0, "application/wasm"},
}};

struct Ending {
  std::string_view ext;
  std::string_view type;
};

constexpr std::array<Ending, 10> kEndings{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
}};

// The first signature in table order that matches wins; a file shorter than a signature's offset
// plus length never matches that signature.
std::optional<std::string_view> sniff(std::span<const std::uint8_t> bytes) {
  for (const auto& s : kSignatures) {
    if (bytes.size() >= s.at + s.magic.size() &&
        std::memcmp(bytes.data() + s.at, s.magic.data(), s.magic.size()) == 0) {
      // "WEBP" at offset 8 alone is not enough: the file must also start with the "RIFF" container
      // tag. The length check above already guarantees at least 12 bytes here.
      if (s.type == "image/webp" && std::memcmp(bytes.data(), "RIFF", 4) != 0) continue;
      return s.type;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the "%": for "%4" at the end, i + 2 equals the size, so both
    // characters are kept as they are.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // Any byte value can come out, including NUL and "/" from "%2F"; UTF-8 repair happens
        // later in request_path.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string request_path(std::string_view url) {
  // Cuts at whichever of "?" or "#" comes first, so "icon.png#y?x" becomes "icon.png".
  if (auto cut = url.find_first_of("?#"); cut != std::string_view::npos) url = url.substr(0, cut);
  std::string_view path;
  // An address outside our origin leaves the path empty, so it ends up as "index.html" and is
  // answered with the start page.
  if (url.substr(0, kPageOrigin.size()) == kPageOrigin) path = url.substr(kPageOrigin.size());
  // Only one trailing "/" is removed; "help/" becomes "help", which lookup_keys then resolves
  // through "/help/index.html".
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = repair_utf8(percent_decode(path));
  if (decoded.empty()) return "index.html";
  // lookup_keys puts the "/" back, so a path with or without one leading "/" reaches the same
  // keys.
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

std::vector<std::string> lookup_keys(std::string_view path) {
  std::string key = "/" + std::string(path);
  // Because the start page is always the last key, every request falls back to it whenever it is
  // in the table.
  return {key, key + ".html", key + "/index.html", std::string(kStartPage)};
}

std::string content_type(std::string_view key, std::span<const std::uint8_t> bytes) {
  // ".svg" skips sniffing, so an SVG whose bytes begin like a PNG is still typed image/svg+xml.
  if (!ends_with(key, ".svg")) {
    if (auto sniffed = sniff(bytes)) return std::string(*sniffed);
  }
  // The ending after the last "." must match a table entry exactly and case-sensitively; no dot or
  // an unknown ending gives "text/html".
  if (auto dot = key.rfind('.'); dot != std::string_view::npos) {
    std::string_view ext = key.substr(dot + 1);
    for (const auto& e : kEndings) {
      if (e.ext == ext) return std::string(e.type);
    }
  }
  return "text/html";
}

ServeOutcome serve(const AssetSource& assets, std::string_view url) {
  ServeOutcome outcome;
  for (std::string& key : lookup_keys(request_path(url))) {
    LookupResult r = assets.lookup(key);
    if (r.status == LookupStatus::found) {
      std::string type = content_type(key, r.bytes);
      // The key is moved only after content_type has read it; the break leaves the remaining
      // fallback keys untried.
      outcome.file = ServedFile{std::move(key), std::move(r.bytes), std::move(type)};
      break;
    }
    (r.status == LookupStatus::absent ? outcome.misses : outcome.undecodable).push_back(std::move(key));
  }
  return outcome;
}

}  // namespace vantrel
