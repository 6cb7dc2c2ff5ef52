#pragma once
// The rules that keep the register's file safe at start: the web view is let open its storage only
// where it can keep what it writes there. A web view that cannot open its storage file shows an
// empty register, takes every change in memory only, and deletes the file it could not use as it
// closes; a damaged file it replaces with an empty one at once. So the host looks first.
// No GTK, WebKit or system calls here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// What the stored file holds, as far as the host can read it.
enum class StoreState {
  absent,      // no file: a first start, or one deleted
  good,        // a store with values in it
  empty,       // a file with nothing stored in it (no values, or no bytes at all)
  damaged,     // not a store, or one that fails its own check
};

struct StorageFacts {
  std::filesystem::path folder;        // the data folder
  std::filesystem::path file;          // the web view's storage file in it
  int folder_error = 0;                // errno of making a file in the storage file's folder; 0 when it can
  int file_error = 0;                  // errno of opening the file for reading and writing; 0 when it can
  StoreState state = StoreState::absent;
  std::string damage;                  // what the check said, for a damaged file
  std::optional<std::uint64_t> free_bytes;  // none when the room could not be told
  std::uint64_t file_bytes = 0;        // what the store takes (its pages), or its files' size where unread
  std::optional<std::string> copy_taken;  // when the newest good copy was taken (UTC), if one is kept
};

// The longest path the web view's store can work under: SQLite refuses longer ones, and its
// journal's name is the file's with "-journal" after it.
inline constexpr std::size_t kLongestStorePath = 511 - 8;

// The room a start needs: a good copy of the file, the page's write-back of what it read (the
// values twice over, as the web view journals them) and a margin for the log and the web view.
std::uint64_t room_to_start(std::uint64_t file_bytes);

struct StartVerdict {
  enum Kind {
    open,           // the web view may open the storage
    refuse,         // the window says why and what to do, then ends; nothing is touched
    offer_copy,     // the stored file is lost or damaged: bring back the good copy, with consent
  } kind = open;
  std::string title, text;  // what the window says, for refuse and offer_copy
};

StartVerdict storage_verdict(const StorageFacts& facts, const std::string& product);

}  // namespace vantrel
