#pragma once
// What the engine tests share: a small cheque-like PDF, text positions read back
// with poppler, and running the engine as a child process.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child.h"

namespace vantrel::engine_test {

constexpr double kMmPerPoint = 25.4 / 72.0;

struct TextMark {
  std::string text;
  double x_mm;  // left edge of the text from the page's left edge
  double y_mm;  // baseline from the page's top edge
};

// Marks in the places a composed cheque puts the payee and the amount on an A4 page.
const std::vector<TextMark>& cheque_marks();

// Writes a one-page PDF of the size given with the marks on it.
void write_fixture_pdf(const std::string& path, double width_mm, double height_mm,
                       const std::vector<TextMark>& marks);

struct Box {
  double x1_mm, y1_mm, x2_mm, y2_mm;  // from the page's top-left corner
};

struct PdfFacts {
  int pages = 0;
  double width_mm = 0, height_mm = 0;  // of the first page
};

std::optional<PdfFacts> pdf_facts(const std::string& path);
// Where `text` lies on the first page, as poppler finds it.
std::optional<Box> find_text(const std::string& path, const std::string& text);
// The box around everything drawn on the first page (rendered at 20 pixels a millimetre).
std::optional<Box> ink_box(const std::string& path);

// Runs a program with arguments one by one; `env` entries (NAME=VALUE) are added to ours.
using ::vantrel::testing::run_program;
using ::vantrel::testing::RunResult;

std::string make_temp_dir();

// A program left running; its output goes to `log_path`.
int start_program(const std::vector<std::string>& argv, const std::string& log_path,
                  const std::vector<std::string>& env = {});
// The exit code, 128 + the signal when killed.
inline int wait_program(int pid) { return ::vantrel::testing::wait_child(pid); }

// The private CUPS server of tests/support/with-cupsd.sh; with `other`, the second one it runs
// with -o.
enum class Server { first, other };
std::string queue_output(const std::string& queue, Server server = Server::first);
std::vector<std::string> printed_files(const std::string& queue, Server server = Server::first);
void clear_printed_files(const std::string& queue, Server server = Server::first);
// Jobs are printed after the engine has handed them over; waits until the server has none left.
bool wait_for_idle_server(Server server = Server::first);
int held_jobs(const std::string& queue);
void cancel_all_jobs(const std::string& queue);
// The newest job's id (of `queue` when named), and the attributes asked for as the server keeps them, each value as text
// ("1", "none,none").
int last_job_id(const std::string& queue = {});
std::map<std::string, std::string> job_attributes(int job_id, const std::vector<const char*>& names);

// The job header a driver writes before the PDF ("@PJL SET DUPLEX=OFF"), one line each, without
// line ends; empty when the file begins with the PDF.
std::vector<std::string> job_header(const std::string& printed);
// Whether that header turns the printer to two-sided printing.
bool printed_two_sided(const std::string& printed);

// Checks (with GoogleTest) that `printed` is one page of the size given with everything drawn on
// `sent` where it was, within half a millimetre: nothing was scaled or moved. With `text_kept`, each
// mark is also found as text in its place (a page drawn through cairo keeps no findable text).
void expect_printed_unscaled(const std::string& sent, const std::string& printed, double width_mm,
                             double height_mm, bool text_kept = true);

}  // namespace vantrel::engine_test
