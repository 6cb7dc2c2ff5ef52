#pragma once
// What the dispatcher calls once a command's arguments have been read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// A body answers either its success text or its error text; the dispatcher delivers either unchanged.
struct BodyResult {
  bool ok = false;
  std::string text;

  static BodyResult success(std::string t) { return {true, std::move(t)}; }
  static BodyResult failure(std::string t) { return {false, std::move(t)}; }
  bool operator==(const BodyResult&) const = default;
};

class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  virtual std::vector<std::string> get_system_printers() = 0;
  virtual BodyResult print_pdf_direct(std::vector<std::uint8_t> bytes, std::optional<std::string> printer_name,
                                      std::optional<double> page_width_mm, std::optional<double> page_height_mm) = 0;
  virtual BodyResult print_pdf_dialog(std::vector<std::uint8_t> bytes, std::optional<double> page_width_mm,
                                      std::optional<double> page_height_mm) = 0;
  virtual BodyResult open_pdf_preview(std::vector<std::uint8_t> bytes) = 0;
};

}  // namespace vantrel
