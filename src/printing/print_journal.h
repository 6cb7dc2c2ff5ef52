#pragma once
// What the engine answered for each direct print of a cheque, kept in the data folder until the
// page has stored the cheque's record: a page, a window or a process that goes before then loses
// no printed cheque, as the next start records it from here. A print that never got its answer
// stays too, to be named as one to check at the printer.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel::printing {

struct JournalEntry {
  std::string id;           // the page's name for the print
  nlohmann::json cheque;    // the cheque as the page sent it, handed back as it came
  std::string printer;      // as the page named it
  std::string sent_at;      // UTC, ISO 8601 with milliseconds
  std::string answered_at;  // empty while no answer has come
  bool printed = false;     // the engine answered that the printer took it
  bool operator==(const JournalEntry&) const = default;
};

// The page's form of an entry: {id, cheque, printer, sentAt, answeredAt, printed}.
nlohmann::json to_json(const JournalEntry& entry);
// None for anything that is not such an entry.
std::optional<JournalEntry> entry_from_json(const nlohmann::json& value);

// Now, as the entries write their times.
std::string iso_utc_now();

class PrintJournal {
 public:
  // Reads what an earlier run left in `file`; one that cannot be read is kept aside, named in the log.
  explicit PrintJournal(std::filesystem::path file,
                        std::function<void(const std::string&)> log = [](const std::string&) {});

  // A print about to start, written to disk first. Empty when kept, else why it could not be:
  // the print must not start then, as nothing would keep its answer.
  std::string begun(JournalEntry entry);
  // Its answer, written to disk before the page is told: a printed one is kept until settled,
  // any other forgotten.
  void answered(const std::string& id, bool printed);
  // The page has stored the record, or named the print as one to check.
  void settled(const std::string& id);

  // The entries no print of this process still waits on: an earlier run's, and those answered
  // for a page that has gone before storing them.
  std::vector<JournalEntry> unsettled() const;
  // Waits until no print of this process waits for its answer, `bound` at most; true when none does.
  bool wait_for_answers(std::chrono::milliseconds bound);

 private:
  int store();  // with mutex_ held; errno or 0
  int store_once();

  std::filesystem::path file_;
  std::filesystem::path room_;  // space held back on the disk for the journal when it is full
  std::function<void(const std::string&)> log_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<JournalEntry> entries_;
  std::set<std::string> waiting_;  // this process's prints without their answer yet
};

}  // namespace vantrel::printing
