#pragma once
// What the engine tests share: a small cheque-like PDF, text positions read back
// with poppler, and running the engine as a child process.
#include <optional>
#include <string>
#include <vector>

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

struct RunResult {
  int exit_code = -1;  // -1: killed by a signal
  std::string output;  // standard output and standard error together
};

// Runs a program with arguments one by one; `env` entries (NAME=VALUE) are added to ours.
RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

std::string make_temp_dir();

}  // namespace vantrel::engine_test
