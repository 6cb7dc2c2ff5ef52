#pragma once
// What the dispatcher calls once a command's arguments have been read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "page_command.h"

namespace vantrel {

// A body answers either its success text or its error text; the dispatcher delivers either unchanged.
struct BodyResult {
  bool ok = false;
  std::string text;

  static BodyResult success(std::string t) { return {true, std::move(t)}; }
  static BodyResult failure(std::string t) { return {false, std::move(t)}; }
  bool operator==(const BodyResult&) const = default;
};

// The room left on the disk that holds the data folder, where the web view keeps the page's
// stored state: the page tells a change that could not last from one that was stored.
struct FolderSpace {
  bool ok = false;
  std::string folder;
  std::uint64_t free_bytes = 0;
  std::string error;  // !ok: why the room could not be told
};

// A direct print of a cheque that the page records once printed: the page's name for the print
// and the cheque, kept as they came until the page has stored its record.
struct PrintNote {
  std::string id;
  nlohmann::json cheque;
};

class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  virtual std::vector<std::string> get_system_printers() = 0;
  virtual BodyResult print_pdf_direct(std::vector<std::uint8_t> bytes, std::optional<std::string> printer_name,
                                      std::optional<double> page_width_mm, std::optional<double> page_height_mm) = 0;
  // `events` tells the page how the dialog ended, once it has.
  virtual BodyResult print_pdf_dialog(std::vector<std::uint8_t> bytes, std::optional<double> page_width_mm,
                                      std::optional<double> page_height_mm, PageEventSender events) = 0;
  virtual BodyResult open_pdf_preview(std::vector<std::uint8_t> bytes) = 0;
  // `needed_bytes`: what the page is about to write, for the log to tell when there is less.
  virtual FolderSpace data_folder_space(std::optional<double> needed_bytes) {
    (void)needed_bytes;
    return {false, {}, 0, "the data folder is not known here"};
  }
  // Around a direct print of a cheque: noted before it starts (an error text refuses the print),
  // and its answer noted before the page is told.
  virtual std::optional<std::string> print_begun(const PrintNote& note, const std::optional<std::string>& printer) {
    (void)note, (void)printer;
    return std::nullopt;
  }
  virtual void print_answered(const PrintNote& note, const BodyResult& result) { (void)note, (void)result; }
  // The prints whose records the page has not stored, for it to record or name; and one it has.
  virtual nlohmann::json unsettled_prints() { return nlohmann::json::array(); }
  virtual void print_settled(const std::string& id) { (void)id; }
};

}  // namespace vantrel
