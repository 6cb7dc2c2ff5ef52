#pragma once
// "Saved" only once the host has seen the change on disk. The page hands the host, for each value it
// has just given the web view, the value's length and hash; the host reads the web view's store
// until every one is there, takes a good copy of it, and answers. Where they do not arrive in time,
// the answer says so and why.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "page_command.h"

namespace vantrel {

// What the page wrote under one key: its length in UTF-16 code units and their FNV-1a hash (32 bits).
struct StoredMark {
  std::string key;
  std::uint64_t length = 0;
  std::uint32_t hash = 0;
  bool operator==(const StoredMark&) const = default;
};

// The mark of a value as the web view stores it, UTF-16 code units in little-endian order.
StoredMark mark_of(const std::string& key, const std::uint8_t* utf16le, std::size_t bytes);

// The marks in the command's arguments: {"values": [{"key", "length", "hash"}, ...]}; none when malformed.
std::optional<std::vector<StoredMark>> marks_in(const nlohmann::json& args);

// How long the host looks for a change: the web view writes it within about half a second.
inline constexpr std::chrono::milliseconds kStoredWait{4000};

// The command's name, as the page calls it.
inline constexpr const char* kConfirmStored = "confirm_stored";

// Answers the page's confirm_stored on the event loop (never blocking it): looks at the store every
// little while until the marks are there or the wait is over. Takes a good copy once they are.
void confirm_stored(const std::filesystem::path& data_dir, PageCommand command);

}  // namespace vantrel
