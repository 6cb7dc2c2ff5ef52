/*
 * Turns the host's facts about the storage file into a start verdict. The checks run in a fixed
 * order: path length, folder, file, free room, then the file's state. The first that fails
 * decides, so a reason why the web view could not keep its writes is always given before a copy is
 * offered. Refusal texts name the path and the system's error text. Every refusal except the one
 * for a damaged store without a copy ends by saying nothing was changed.
 */
#include "storage_guard.h"

#include <cstring>

namespace vantrel {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMargin = 256 * kKiB;

std::string why(int err) { return std::strerror(err); }

// Room had rounded down, room needed rounded up: "has 447 KiB free; needs 448 KiB".
std::string kib_had(std::uint64_t bytes) { return std::to_string(bytes / kKiB) + " KiB"; }
// Room that is had is rounded down and room that is needed is rounded up, so a shortfall of under
// a KiB still shows: 458751 bytes free against 458752 needed reads 447 against 448.
std::string kib_needed(std::uint64_t bytes) { return std::to_string((bytes + kKiB - 1) / kKiB) + " KiB"; }

StartVerdict refused(std::string title, std::string text) {
  return {StartVerdict::refuse, std::move(title), std::move(text)};
}

}  // namespace

// Three times the file plus 256 KiB: a 64 KiB file needs 3 × 65536 + 262144 = 458752 bytes,
// exactly 448 KiB.
std::uint64_t room_to_start(std::uint64_t file_bytes) { return 3 * file_bytes + kMargin; }

StartVerdict storage_verdict(const StorageFacts& f, const std::string& product) {
  const std::string folder = f.folder.string();
  const std::string file = f.file.string();
  const std::string untouched = " Nothing of the register was changed.";
  // The length is counted in characters of the path's string, so 504 characters is refused and 503
  // passes.
  if (file.size() > kLongestStorePath) {
    return refused(product + " cannot store its register in this folder",
                   "The path of the register's file, " + file + ", is " + std::to_string(file.size()) +
                       " characters long; nothing can be stored under a path longer than " +
                       std::to_string(kLongestStorePath) + " characters. Start " + product +
                       " with XDG_DATA_HOME set to a folder with a shorter path." + untouched);
  }
  if (f.folder_error != 0) {
    return refused(product + " cannot write to its data folder",
                   "The folder " + f.file.parent_path().string() + " cannot be written (" + why(f.folder_error) +
                       "), so nothing would be stored. Make it writable for your user (or the disk that holds it "
                       "writable again), then start " + product + " again." + untouched);
  }
  if (f.file_error != 0) {
    return refused(product + " cannot open its register",
                   "The register's file " + file + " cannot be read and written (" + why(f.file_error) +
                       "). Make it readable and writable for your user, then start " + product + " again." +
                       untouched);
  }
  // Unknown room does not block the start, and free room equal to the need passes, since only
  // strictly less refuses.
  if (f.free_bytes && *f.free_bytes < room_to_start(f.file_bytes)) {
    return refused("The disk that holds " + product + "'s data folder is full",
                   "The disk that holds the data folder " + folder + " has " + kib_had(*f.free_bytes) + " free; " +
                       product + " needs " + kib_needed(room_to_start(f.file_bytes)) +
                       " there to open the register and store its changes. Free some space there, then start " +
                       product + " again." + untouched);
  }
  // An absent or empty file with no copy falls through to open, as on a first start; it counts as
  // lost only when a copy is kept.
  const bool lost = f.state == StoreState::absent || f.state == StoreState::empty;
  if (f.state == StoreState::damaged || (lost && f.copy_taken)) {
    const std::string found = f.state == StoreState::damaged ? "is damaged (" + f.damage + ")"
                              : f.state == StoreState::empty ? "is empty"
                                                             : "is missing";
    if (!f.copy_taken) {
      return refused(product + "'s register is damaged",
                     "The register's file " + file + " " + found + ", and no good copy of it is kept. It was left as "
                     "it is: move it elsewhere to start with an empty register, or bring it back from a backup.");
    }
    const char* word = f.state == StoreState::damaged ? "damaged" : f.state == StoreState::empty ? "empty" : "missing";
    return {StartVerdict::offer_copy, product + "'s register is " + word,
            "The register's file " + file + " " + found + ". A good copy taken " + *f.copy_taken +
                " (UTC) is kept. Bring it back? The file found now is kept beside it, not deleted. Changes made "
                "after that copy was taken are not in it. Quit leaves everything as it is."};
  }
  return {};
}

}  // namespace vantrel
