#pragma once
// The print engine's command line and paper setting, and the options of its jobs; without GTK.
//
//   -print-to NAME [-silent] [-print-settings S] PATH    print silently on NAME
//   -print-to-default [-silent] [-print-settings S] PATH print silently on the default destination
//   -print-dialog [-print-settings S] PATH               show the print dialog for PATH
//   PATH                                                 show PATH in a viewer window
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantrel::engine {

// Exit codes. The application tells 0, kExitServerSilent, kExitUnconfirmed and kExitCancelled
// from the rest; the others help whoever reads a log.
enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,        // a command line or paper setting this engine does not speak
  kExitBadFile = 2,      // the file cannot be read or is not a PDF
  kExitNoDestination = 3,  // the printer is unknown or CUPS cannot be reached
  kExitRefused = 4,      // CUPS refused or lost the job
  kExitNoDisplay = 5,    // a window was asked for but there is no display
  kExitServerSilent = 6,  // the print server took the connection but did not answer in time
  kExitUnconfirmed = 7,   // the document left, but the server did not confirm the job: it may print
  kExitNoWindows = 8,    // a window was asked for but the engine's windows module cannot be loaded
  kExitNeedsPassword = 9,  // the print server asks for a user name and password
  kExitCancelled = 10,   // the print dialog was closed without printing
};

// Until the document has left: past this a server that does not answer has failed the print.
inline constexpr std::chrono::seconds kSendDeadline{25};
// From the moment the document has left: the wait for the answer, then the question on a fresh
// connection whether the job is there. Past this the job is reported unconfirmed.
inline constexpr std::chrono::seconds kConfirmDeadline{18};
// One silent print, from start to end, whatever the print server does: past this the engine has
// given up. The application waits for the engine to end, however long; only a window closed
// during a print uses this bound, to know how long to stay for the answer.
inline constexpr std::chrono::seconds kPrintDeadline = kSendDeadline + kConfirmDeadline;

// Every message of the engine on standard error is one line that begins so; the application
// shows the ones that go with kExitServerSilent and kExitUnconfirmed.
inline constexpr const char* kEngineMessagePrefix = "vantrel print engine: ";
// The print dialog's line once its job has gone to the printer, followed by the printer's name:
// the printer the user chose there, which the application records with the cheque.
inline constexpr const char* kPrintedOnPrefix = "vantrel print engine: printed on ";

// Page size in whole millimetres; A4 is remembered as such so CUPS gets its standard media name.
struct Paper {
  unsigned long width_mm = 210;
  unsigned long height_mm = 297;
  bool a4 = true;
  bool operator==(const Paper&) const = default;
};

enum class Mode { print_named, print_default, dialog, view };

struct EngineRequest {
  Mode mode = Mode::view;
  std::string printer;  // print_named only
  Paper paper;
  std::string path;
  bool operator==(const EngineRequest&) const = default;
};

struct UsageError {
  std::string message;
};

std::variant<EngineRequest, UsageError> parse_engine_args(const std::vector<std::string>& args);

// "paper=A4,portrait,noscale" or "paper={w}mm x {h}mm,noscale"; none for anything else.
std::optional<Paper> parse_paper_setting(const std::string& setting);

// A destination as the printer listing names it: "queue" or "queue/instance" (queue names
// cannot hold a '/').
struct Destination {
  std::string queue;
  std::optional<std::string> instance;
  bool operator==(const Destination&) const = default;
};
Destination split_destination(const std::string& name);

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The job options that make CUPS print the page once at 100 % on paper of that size, portrait and
// as drawn: one copy, alone on its sheet, not mirrored, framed, labelled or made a booklet, every
// page, no banner sheets.
JobOptions cups_job_options(const Paper& paper);

// What a job carries: the engine's options above, then the destination's own (an instance's and
// the user's lpoptions settings, such as a tray, a media type, a held job, colour or quality, as
// `lp -d` passes them). A destination option that would print the page other than as composed is
// left out under any spelling of its name, so the leaf comes out once, where it was composed. A
// tray or type named in the destination's media list ("A4,MultiTray") follows the engine's own
// size in its media, as `lp -d` would carry it (CUPS's filters take the first size of the list):
// the list's sizes (any entry that CUPS knows as one) are left out.
JobOptions job_options(const Paper& paper, const JobOptions& destination_options);

// Whether CUPS knows NAME as a paper size, under its PWG, PPD or legacy name.
bool names_a_size(const std::string& name);

}  // namespace vantrel::engine
