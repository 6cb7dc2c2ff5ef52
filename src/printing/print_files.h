#pragma once
// The steps the three PDF commands share: the time stamp, the temporary PDF, the engine file,
// the engine's paper option and the default-printer rule.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "command_bodies.h"
#include "os_error.h"

namespace vantrel::printing {

using Millis = unsigned __int128;

// Milliseconds since 1970-01-01 UTC, truncated; 0 for any instant before it.
Millis millis_since_epoch(std::int64_t seconds, long nanoseconds);
Millis timestamp_millis();
std::string to_decimal(Millis value);

// The texts of the three file steps; each is followed directly by the error detail.
struct FileTexts {
  const char* create;
  const char* write;
  const char* sync;
};
inline constexpr FileTexts kPrintTexts{"Failed to create temporary print file: ", "Failed to write PDF print data: ",
                                       "Failed to sync PDF print data: "};
inline constexpr FileTexts kPreviewTexts{"Failed to create temporary preview file: ", "Failed to write preview PDF: ",
                                         "Failed to sync preview PDF: "};

inline constexpr std::string_view kJobPrefix = "cheque_job_";
inline constexpr std::string_view kDialogPrefix = "cheque_dialog_";
inline constexpr std::string_view kPreviewPrefix = "cheque_preview_";
inline constexpr std::string_view kEngineFileName = "Vantrel_PrinterEngine.exe";

// The descriptor calls of write_temp_pdf, replaceable so tests can make them fail.
struct FileIo {
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
};
FileIo system_file_io();

// `folder` joined with `name`: one '/' between them, none added when the folder ends with one.
std::string join_path(std::string_view folder, std::string_view name);

// Writes the bytes to a new file folder + prefix + the time stamp + ".pdf" (owner-only, flushed to
// disk) and answers its path, or the failed step's text and the detail. A name under which
// anything lies already is passed over for the next millisecond's, kNamesTried names at most:
// nothing that was there is opened, written or changed.
inline constexpr int kNamesTried = 10000;
BodyResult write_temp_pdf(const std::string& folder, std::string_view prefix, std::span<const std::uint8_t> bytes,
                          const FileTexts& texts, const FileIo& io = system_file_io());

// Makes the engine file hold exactly `image`, executable by us only: a missing file, one whose
// bytes or mode differ, one with a second name elsewhere, or anything else in its place (a FIFO, a
// link, another user's file) is replaced atomically by a file written anew, by rename; a failed
// write is ignored. Answers the path when a file of ours then lies there, else the errno (the failed
// write's own where nothing lies there, as ENOSPC for a full disk; EPERM for
// a link or another user's file that could not be replaced, which is never run).
os::Result<std::string> ensure_print_engine(const std::string& folder, std::span<const std::uint8_t> image,
                                            const FileIo& io = system_file_io());

// "paper=A4,portrait,noscale" for A4 either way round, else "paper={w}mm x {h}mm,noscale" with whole
// millimetres (absent sizes are 210 and 297).
std::string paper_setting(std::optional<double> width_mm, std::optional<double> height_mm);

// The sample printer the page offers while it has no printer list; printing to it prints on the
// default printer. The page writes the same name (frontend/src/print/printers.ts), and a test of
// the page reads it from this line, so the two cannot part.
inline constexpr std::string_view kDefaultSystemPrinter = "Default System Printer";

// Absent, "", "Default Printer" and kDefaultSystemPrinter (exactly) ask for the default printer.
bool is_default_printer(const std::optional<std::string>& printer_name);

}  // namespace vantrel::printing
