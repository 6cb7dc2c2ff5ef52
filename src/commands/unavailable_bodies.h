#pragma once
// Bodies for a build without the print commands: no printers, and every PDF command fails with
// one plain text, so the page shows why nothing was printed.
#include "command_bodies.h"

namespace vantrel {

class UnavailableBodies final : public CommandBodies {
 public:
  static constexpr const char* kText = "Printing is not available in this build";

  std::vector<std::string> get_system_printers() override { return {}; }
  BodyResult print_pdf_direct(std::vector<std::uint8_t>, std::optional<std::string>, std::optional<double>,
                              std::optional<double>) override {
    return BodyResult::failure(kText);
  }
  BodyResult print_pdf_dialog(std::vector<std::uint8_t>, std::optional<double>, std::optional<double>) override {
    return BodyResult::failure(kText);
  }
  BodyResult open_pdf_preview(std::vector<std::uint8_t>) override { return BodyResult::failure(kText); }
};

}  // namespace vantrel
