#pragma once
// The page's commands done on this machine: temporary PDFs in the private temp folder, the
// embedded print engine, xdg-open as the system viewer, lpstat for the printer list.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "command_bodies.h"
#include "engine_outcome.h"
#include "disk_space.h"
#include "os_error.h"
#include "print_files.h"
#include "print_journal.h"
#include "temp_folder.h"

namespace vantrel::printing {

// Everything the bodies take from the machine; tests put fakes in its place.
struct PrintingSetup {
  std::function<os::FolderResult()> temp_folder;  // with a trailing '/'
  std::span<const std::uint8_t> engine_image;
  std::string viewer = "xdg-open";  // a bare name is looked up in PATH
  std::string lister = "lpstat";
  // A CUPS server that does not answer must not hold the window for ever.
  std::chrono::milliseconds listing_bound = std::chrono::seconds(15);
  FileIo io = system_file_io();
  // Where an engine failure the page is not told of is written down (any thread).
  std::function<void(const std::string&)> log = log_print_warning;
  // Where the web view keeps the page's stored state; empty: the room there cannot be told.
  std::filesystem::path data_folder;
  std::function<os::Result<std::uint64_t>(const std::filesystem::path&)> free_bytes = os::free_bytes;
  // Keeps each printed cheque until the page has stored its record; none: nothing is kept.
  std::shared_ptr<PrintJournal> journal;
};

// The answer to a direct print that printed; any other answer to one means it did not.
inline constexpr const char* kPrintedAnswer = "Cheque sent directly to printer successfully.";
// How the answer to a direct print that went to the system viewer begins; then kViewerReason and
// why the printer did not take it.
inline constexpr const char* kViewerAnswer = "Cheque dispatched to printer.";
inline constexpr const char* kViewerReason = " The printer did not take it: ";

// What a window closed during a direct print says of its answer when it did not print.
std::string unprinted_text(const std::string& answer);

// The page's event once the print dialog has closed: {outcome, printer, message} (DialogOutcome).
inline constexpr const char* kDialogClosedEvent = "print_dialog_closed";

// The machine's own: the private temp folder and the embedded engine.
PrintingSetup system_printing_setup();


// Opens `path` with the system viewer without waiting; 0 when the viewer was started, else errno.
int open_with_shell(const std::string& viewer, const std::string& path);

// The printer names from the lister's standard output ("lpstat -e": one destination a line).
std::vector<std::string> printer_names_from_output(std::string_view bytes);

class SystemCommandBodies : public CommandBodies {
 public:
  explicit SystemCommandBodies(PrintingSetup setup = system_printing_setup());

  std::vector<std::string> get_system_printers() override;
  BodyResult print_pdf_direct(std::vector<std::uint8_t> bytes, std::optional<std::string> printer_name,
                              std::optional<double> page_width_mm, std::optional<double> page_height_mm) override;
  BodyResult print_pdf_dialog(std::vector<std::uint8_t> bytes, std::optional<double> page_width_mm,
                              std::optional<double> page_height_mm, PageEventSender events = {}) override;
  BodyResult open_pdf_preview(std::vector<std::uint8_t> bytes) override;
  FolderSpace data_folder_space(std::optional<double> needed_bytes) override;
  std::optional<std::string> print_begun(const PrintNote& note, const std::optional<std::string>& printer) override;
  void print_answered(const PrintNote& note, const BodyResult& result) override;
  nlohmann::json unsettled_prints() override;
  void print_settled(const std::string& id) override;

 private:
  // The temp folder; where it is not the usual one, the log says why, once.
  os::FolderResult print_folder();
  BodyResult preview_in(const std::string& folder, std::span<const std::uint8_t> bytes);
  // For an engine window started without waiting: logs how it ended when that was a failure.
  std::function<void(const os::Finished&)> log_failed_window(std::string what) const;

  PrintingSetup setup_;
};

}  // namespace vantrel::printing
