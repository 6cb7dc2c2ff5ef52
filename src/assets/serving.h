#pragma once
// How a request of the page to our own scheme becomes one of the built-in files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asset_table.h"
#include "utf8.h"

namespace vantrel {

// The page's origin; it never changes between versions, so local storage stays with the user.
inline constexpr std::string_view kPageScheme = "vantrel";
inline constexpr std::string_view kPageOrigin = "vantrel://localhost";
inline constexpr std::string_view kStartPage = "/index.html";

// Steps from the request address to the relative path: cut at "?"/"#", strip our origin, one
// trailing "/", percent-decode (a bad "%" stays; invalid UTF-8 becomes U+FFFD), "" -> "index.html",
// one leading "/" dropped.
std::string request_path(std::string_view url);

// Percent-decoding (followed by repair_utf8), exposed for its own tests.
std::string percent_decode(std::string_view text);

// Keys tried in order for a relative path: itself, with ".html", with "/index.html", the start page.
std::vector<std::string> lookup_keys(std::string_view path);

// The type of the file served under `key`: its signature first (never for ".svg"), then its ending.
std::string content_type(std::string_view key, std::span<const std::uint8_t> bytes);

struct ServedFile {
  std::string key;           // the file actually answered
  Bytes bytes;
  std::string content_type;
};

struct ServeOutcome {
  std::optional<ServedFile> file;          // none only when even the start page is missing
  std::vector<std::string> misses;         // keys tried and absent
  std::vector<std::string> undecodable;    // keys present whose payload did not decode
};

ServeOutcome serve(const AssetSource& assets, std::string_view url);

}  // namespace vantrel
