/*
 * Keeps the direct-print journal as a JSON file and mirrors it in entries_. The constructor loads
 * valid entries from disk, or moves an unreadable file aside, and then reserves a room file.
 * begun, answered and settled each change entries_ under mutex_ and rewrite the whole file through
 * store. store retries once after deleting the room file when the disk or quota is full, then
 * reserves the room again. waiting_ holds the ids that have begun but have no answer yet: answered
 * removes an id and wakes wait_for_answers, and unsettled and settled pass over any id still
 * waiting.
 */
#include "print_journal.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "durable_file.h"
#include "os_error.h"

namespace vantrel::printing {

namespace {

namespace fs = std::filesystem;

// Enough for a few hundred entries; the journal rarely holds more than one.
constexpr std::size_t kRoomBytes = 64 * 1024;

// contains is checked first, so indexing never reaches a missing key.
bool text_member(const nlohmann::json& value, const char* key) {
  return value.contains(key) && value[key].is_string();
}

// Space held back on the disk: a full disk is the very case in which the page cannot store a
// printed cheque's record, and then the journal must still be written.
void hold_room(const fs::path& room) {
  // An existing room file is kept as it is. O_EXCL means an entry that appears after the check is
  // never written through.
  if (fs::exists(room)) return;
  const int fd = open(room.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string zeros(kRoomBytes, '\0');
  // The room counts only if all 64 KiB went out in one write and were flushed. Otherwise the
  // partial file is unlinked.
  const bool whole = write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size()) && fsync(fd) == 0;
  close(fd);
  if (!whole) unlink(room.c_str());
}

}  // namespace

nlohmann::json to_json(const JournalEntry& e) {
  return {{"id", e.id},           {"cheque", e.cheque},         {"printer", e.printer},
          {"sentAt", e.sent_at}, {"answeredAt", e.answered_at}, {"printed", e.printed}};
}

// id must be non-empty and printed must be a true JSON boolean. cheque may be absent, which gives
// a null value.
std::optional<JournalEntry> entry_from_json(const nlohmann::json& v) {
  if (!v.is_object() || !text_member(v, "id") || v["id"].get<std::string>().empty() || !text_member(v, "sentAt") ||
      !text_member(v, "answeredAt") || !text_member(v, "printer") || !v.contains("printed") || !v["printed"].is_boolean())
    return std::nullopt;
  return JournalEntry{v["id"], v.value("cheque", nlohmann::json()), v["printer"], v["sentAt"], v["answeredAt"],
                      v["printed"].get<bool>()};
}

// Milliseconds are truncated, not rounded: tv_nsec 123456789 gives ".123Z".
std::string iso_utc_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03ldZ", now.tv_nsec / 1000000);
  return text;
}

PrintJournal::PrintJournal(fs::path file, std::function<void(const std::string&)> log)
    : file_(std::move(file)), room_(file_.string() + ".room"), log_(std::move(log)) {
  // A missing file means no entries and no log line.
  std::ifstream in(file_);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns bad text into a value that is not an object, which leads to
    // the aside branch. An entry that is invalid on its own is skipped while the rest load.
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object() && parsed.contains("prints") && parsed["prints"].is_array()) {
      for (const auto& item : parsed["prints"])
        if (auto entry = entry_from_json(item)) entries_.push_back(std::move(*entry));
    } else {
      // Never dropped: what it held may be a printed cheque the register lacks.
      const fs::path aside = file_.string() + ".unreadable";
      std::error_code ec;
      // A failed rename is ignored; the log line is written either way.
      fs::rename(file_, aside, ec);
      log_("the print journal " + file_.string() + " could not be read; it is kept as " + aside.string());
    }
  }
  hold_room(room_);
}

int PrintJournal::store_once() {
  nlohmann::json prints = nlohmann::json::array();
  for (const auto& e : entries_) prints.push_back(to_json(e));
  // The whole journal is rewritten on every change, never appended.
  return os::replace_file_durably(file_, nlohmann::json{{"prints", prints}}.dump());
}

int PrintJournal::store() {
  int err = store_once();
  if (err == ENOSPC || err == EDQUOT) {
    std::error_code ec;
    // remove returns true only when it actually deleted the room file. That frees 64 KiB for
    // exactly one retry.
    if (fs::remove(room_, ec)) err = store_once();
  }
  if (err != 0) {
    log_("the print journal " + file_.string() + " could not be written: " + os::error_detail(err));
    return err;
  }
  // The room is reserved again after each successful write, in case the retry used it up.
  hold_room(room_);
  return 0;
}

std::string PrintJournal::begun(JournalEntry entry) {
  std::lock_guard lock(mutex_);
  // A new entry with the same id replaces the old one.
  std::erase_if(entries_, [&](const JournalEntry& e) { return e.id == entry.id; });
  const std::string id = entry.id;
  entries_.push_back(std::move(entry));
  if (const int err = store(); err != 0) {
    // Only the new entry is taken back, and its id never enters waiting_. The caller gets the
    // error text and must not start the print.
    entries_.pop_back();
    return os::error_detail(err);
  }
  waiting_.insert(id);
  return {};
}

void PrintJournal::answered(const std::string& id, bool printed) {
  {
    std::lock_guard lock(mutex_);
    // The id leaves waiting_ even when no entry has it, so wait_for_answers is never held up by
    // it.
    waiting_.erase(id);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const JournalEntry& e) { return e.id == id; });
    if (it != entries_.end()) {
      if (printed) {
        it->printed = true;
        it->answered_at = iso_utc_now();
      } else {
        entries_.erase(it);
      }
      // A failed write is only logged here.
      store();
    }
  }
  // Waiters are woken after the lock is released.
  changed_.notify_all();
}

void PrintJournal::settled(const std::string& id) {
  std::lock_guard lock(mutex_);
  const auto before = entries_.size();
  // An entry whose id still waits for its answer is kept.
  std::erase_if(entries_, [&](const JournalEntry& e) { return e.id == id && !waiting_.contains(id); });
  if (entries_.size() != before) store();
}

std::vector<JournalEntry> PrintJournal::unsettled() const {
  std::lock_guard lock(mutex_);
  std::vector<JournalEntry> found;
  for (const auto& e : entries_)
    if (!waiting_.contains(e.id)) found.push_back(e);
  return found;
}

bool PrintJournal::wait_for_answers(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before waiting, so the call returns true at once when nothing is
  // waiting.
  return changed_.wait_for(lock, bound, [this] { return waiting_.empty(); });
}

}  // namespace vantrel::printing
