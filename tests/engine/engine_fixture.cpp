/*
 * Builds a small one-page PDF by hand with text at given millimetre positions, then reads PDFs
 * back through poppler and cairo: the page count and size, where a string lies, and the box around
 * every dark pixel. expect_printed_unscaled combines those readings to compare a sent file with
 * what a CUPS queue wrote out. Other helpers drive the private CUPS servers: they find each
 * queue's output folder from environment variables, poll until no job is active, count held jobs,
 * read job attributes and the newest job id, and read the driver header written before the PDF.
 * Every box is in millimetres from the top-left corner, converted from points with kMmPerPoint.
 */
#include "engine_fixture.h"

#include <poppler.h>
#include <unistd.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace vantrel::engine_test {

const std::vector<TextMark>& cheque_marks() {
  // A function-local static, built on the first call, so the returned reference stays valid for
  // the whole run.
  static const std::vector<TextMark> marks = {
      {"PAYEE Nimal Perera", 35.0, 52.0},
      {"1,234.50", 160.0, 68.0},
  };
  return marks;
}

// Written by hand: an uncompressed page whose text uses the standard Helvetica, not embedded, as
// the application's composed pages do, so text survives the print filters and can be found again.
void write_fixture_pdf(const std::string& path, double width_mm, double height_mm,
                       const std::vector<TextMark>& marks) {
  // Millimetres to points: 210 mm / (25.4 / 72) ≈ 595.276 pt.
  const double w = width_mm / kMmPerPoint, h = height_mm / kMmPerPoint;
  std::string content;
  char line[256];
  for (const auto& m : marks) {
    // PDF text space starts at the bottom left, so the top-based baseline is flipped. For example,
    // y 52 mm on an A4 page (841.89 pt high) becomes 841.89 − 147.40 = 694.49 pt.
    std::snprintf(line, sizeof line, "BT /F1 12 Tf %.3f %.3f Td (%s) Tj ET\n", m.x_mm / kMmPerPoint,
                  h - m.y_mm / kMmPerPoint, m.text.c_str());
    content += line;
  }
  // Each object's number is its position plus one (catalog 1, pages 2, page 3, font 4, contents
  // 5), and the literal "N 0 R" references depend on that order.
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::snprintf(line, sizeof line,
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.3f %.3f] /Resources << /Font << /F1 4 0 R >> >> "
                "/Contents 5 0 R >>",
                w, h);
  objects.push_back(line);
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  // /Length is the byte count of the content, which already ends in a newline before "endstream".
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");

  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The cross-reference table needs the byte offset of each "N 0 obj" line, taken before that
    // object is appended.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  // startxref must point at the "xref" keyword itself.
  const std::size_t xref = pdf.size();
  // The table covers objects 0 to N, where entry 0 is the required free entry. Each entry is
  // exactly 20 bytes: a 10-digit offset, a 5-digit generation, a type letter, and a space-newline
  // ending.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (auto offset : offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::ofstream out(path, std::ios::binary);
  out << pdf;
  // Opening an unwritable path leaves the stream failed, so this flush reports it and the function
  // throws.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

namespace {

// Poppler opens by URI. The result is null when the path cannot become a file URI or poppler
// cannot read the file; g_free accepts null.
PopplerDocument* open(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  PopplerDocument* doc = uri ? poppler_document_new_from_file(uri, nullptr, nullptr) : nullptr;
  g_free(uri);
  return doc;
}

}  // namespace

std::optional<PdfFacts> pdf_facts(const std::string& path) {
  PopplerDocument* doc = open(path);
  if (!doc) return std::nullopt;
  PdfFacts facts;
  // Only the first page's size is read; with zero pages, width and height stay 0.
  facts.pages = poppler_document_get_n_pages(doc);
  if (facts.pages > 0) {
    PopplerPage* page = poppler_document_get_page(doc, 0);
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    facts.width_mm = w * kMmPerPoint;
    facts.height_mm = h * kMmPerPoint;
    g_object_unref(page);
  }
  g_object_unref(doc);
  return facts;
}

// Searches only the first page and keeps only the first match.
std::optional<Box> find_text(const std::string& path, const std::string& text) {
  PopplerDocument* doc = open(path);
  if (!doc) return std::nullopt;
  std::optional<Box> box;
  PopplerPage* page = poppler_document_get_page(doc, 0);
  if (page) {
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    GList* found = poppler_page_find_text(page, text.c_str());
    if (found) {
      // find_text answers PDF coordinates (origin at the bottom left).
      const auto* r = static_cast<PopplerRectangle*>(found->data);
      // Poppler's y2 is the top edge, so h − y2 gives the distance from the top; the values are
      // then scaled from points to millimetres.
      box = Box{r->x1 * kMmPerPoint, (h - r->y2) * kMmPerPoint, r->x2 * kMmPerPoint, (h - r->y1) * kMmPerPoint};
    }
    // Frees every match, not just the one used; this is a no-op when nothing was found.
    g_list_free_full(found, reinterpret_cast<GDestroyNotify>(poppler_rectangle_free));
    g_object_unref(page);
  }
  g_object_unref(doc);
  return box;
}


std::optional<Box> ink_box(const std::string& path) {
  constexpr double kPixelsPerMm = 10.0;  // a tenth of a millimetre, well inside the tolerance
  PopplerDocument* doc = open(path);
  if (!doc) return std::nullopt;
  PopplerPage* page = poppler_document_get_page(doc, 0);
  std::optional<Box> box;
  if (page) {
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    // Points to pixels: 10 × 0.3528 ≈ 3.528 px per point, so an A4 page of 595.28 pt becomes 2100
    // px wide.
    const double scale = kPixelsPerMm * kMmPerPoint;
    // Adding 0.5 before truncating rounds to the nearest pixel.
    const int pw = static_cast<int>(w * scale + 0.5), ph = static_cast<int>(h * scale + 0.5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    cairo_t* cr = cairo_create(surface);
    // A new image surface is all zero, which is black in RGB24. Painting it white first keeps
    // undrawn areas from counting as ink.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render_for_printing(page, cr);
    cairo_destroy(cr);
    // The surface must be flushed before its raw bytes are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The start values are out of range so the first ink pixel sets all four; x2 stays −1 on a
    // blank page, and then no box is returned.
    int x1 = pw, y1 = ph, x2 = -1, y2 = -1;
    for (int y = 0; y < ph; ++y) {
      // The stride may exceed pw × 4, so each row is found by stride. An RGB24 pixel is one native
      // 32-bit word with red in bits 16 to 23.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < pw; ++x) {
        const unsigned px = row[x];
        // The three channels sum below 384, meaning their average is under 128.
        if (((px >> 16) & 0xff) + ((px >> 8) & 0xff) + (px & 0xff) < 384) {  // dark enough to be ink
          x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
      }
    }
    cairo_surface_destroy(surface);
    // The +1 makes the box cover the last ink pixel; for example, pixel 2099 ends at 210.0 mm.
    if (x2 >= 0) box = Box{x1 / kPixelsPerMm, y1 / kPixelsPerMm, (x2 + 1) / kPixelsPerMm, (y2 + 1) / kPixelsPerMm};
    g_object_unref(page);
  }
  g_object_unref(doc);
  return box;
}

int start_program(const std::vector<std::string>& argv, const std::string& log_path,
                  const std::vector<std::string>& env) {
  // The Child is released rather than kept, and its returned value is what wait_program later
  // takes.
  return ::vantrel::testing::Child(argv, ::vantrel::testing::environment_with(env), ::vantrel::testing::Sink::appended(log_path),
                                  ::vantrel::testing::Sink::with_output())
      .release();
}

std::string queue_output(const std::string& queue, Server server) {
  // Both variables are set by the server script, which explains the message when they are absent.
  const char* root = std::getenv(server == Server::first ? "VANTREL_CUPS_PDF_OUT" : "VANTREL_OTHER_CUPS_PDF_OUT");
  if (!root) throw std::runtime_error("run under tests/support/with-cupsd.sh");
  return std::string(root) + "/" + queue;
}

std::vector<std::string> printed_files(const std::string& queue, Server server) {
  std::vector<std::string> files;
  // Directory order is unspecified, and a missing folder makes the iterator throw.
  for (const auto& entry : std::filesystem::directory_iterator(queue_output(queue, server))) {
    files.push_back(entry.path().string());
  }
  return files;
}

void clear_printed_files(const std::string& queue, Server server) {
  for (const auto& f : printed_files(queue, server)) std::filesystem::remove(f);
}

// Polls up to 600 times, 100 ms apart (about a minute). It returns false if jobs remain or the
// second server cannot be reached.
bool wait_for_idle_server(Server server) {
  http_t* http = CUPS_HTTP_DEFAULT;
  if (server == Server::other) {
    const char* socket = std::getenv("VANTREL_OTHER_CUPS_SERVER");
    if (!socket) throw std::runtime_error("run under tests/support/with-cupsd.sh -o");
    // Port 0, blocking, with a 10 000 ms timeout. Only this connection is closed afterwards; the
    // default one is shared.
    http = httpConnect2(socket, 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10'000, nullptr);
    if (!http) return false;
  }
  bool idle = false;
  for (int i = 0; i < 600 && !idle; ++i) {
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    // Only the count matters, so the list is freed at once.
    cupsFreeJobs(active, jobs);
    idle = active == 0;
    if (!idle) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (http != CUPS_HTTP_DEFAULT) httpClose(http);
  return idle;
}

// Reads lines until one starts with "%PDF", or to the end of the file if none does. Carriage
// returns are stripped so CRLF headers compare equal.
std::vector<std::string> job_header(const std::string& printed) {
  std::ifstream in(printed, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line) && !line.starts_with("%PDF")) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool printed_two_sided(const std::string& printed) {
  const auto header = job_header(printed);
  return std::any_of(header.begin(), header.end(), [](const std::string& line) {
    std::string squeezed;
    for (const char c : line) {
      // Spaces are removed so "@PJL SET DUPLEX = ON" also matches; the comparison is still
      // case-sensitive.
      if (c != ' ') squeezed.push_back(c);
    }
    return squeezed.find("@PJLSETDUPLEX=ON") != std::string::npos;
  });
}

int held_jobs(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  // A negative count from a failed call is clamped to zero so it never forms a backward range.
  const int held = static_cast<int>(std::count_if(jobs, jobs + std::max(n, 0),
                                                  [](const cups_job_t& j) { return j.state == IPP_JSTATE_HELD; }));
  cupsFreeJobs(n, jobs);
  return held;
}

// The job's attributes as the server keeps them, each value as text ("1", "none,none").
std::map<std::string, std::string> job_attributes(int job_id, const std::vector<const char*>& names) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(names.size()),
                nullptr, names.data());
  // cupsDoRequest frees the request; only the response is deleted here.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::map<std::string, std::string> found;
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    // Attributes without a name mark group boundaries and are skipped.
    if (!ippGetName(a)) continue;
    char value[256];
    // A value longer than 255 characters is cut short; multiple values come joined with commas.
    ippAttributeString(a, value, sizeof value);
    found[ippGetName(a)] = value;
  }
  ippDelete(response);
  return found;
}

int last_job_id(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  // An empty queue name asks for every queue. Completed jobs count too, and the result is 0 when
  // there are none.
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.empty() ? nullptr : queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int id = 0;
  for (int i = 0; i < n; ++i) id = std::max(id, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return id;
}

// The purge flag is set, so the jobs' history is removed along with the jobs.
void cancel_all_jobs(const std::string& queue) { cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), CUPS_JOBID_ALL, 1); }

// A test sends one file many times: it is drawn once for as long as it is unchanged.
static std::optional<Box> sent_ink_box(const std::string& path) {
  // The key combines the path, size and modification time, so a rewritten file is drawn again. An
  // empty ink result is cached like any other.
  static std::map<std::string, std::optional<Box>> drawn;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const auto changed = std::filesystem::last_write_time(path, error);
  // A failure of either filesystem call skips the cache and returns no box.
  if (error) return std::nullopt;
  const std::string key =
      path + "\n" + std::to_string(size) + "\n" + std::to_string(changed.time_since_epoch().count());
  const auto found = drawn.find(key);
  if (found != drawn.end()) return found->second;
  return drawn[key] = ink_box(path);
}

void expect_printed_unscaled(const std::string& sent, const std::string& printed, double width_mm,
                             double height_mm, bool text_kept) {
  constexpr double kToleranceMm = 0.5;
  const auto facts = pdf_facts(printed);
  // ASSERT returns from this function, so the later checks never run on a missing file.
  ASSERT_TRUE(facts) << printed << " is not a PDF";
  EXPECT_EQ(facts->pages, 1);
  EXPECT_NEAR(facts->width_mm, width_mm, kToleranceMm);
  EXPECT_NEAR(facts->height_mm, height_mm, kToleranceMm);
  // The printed file is always rendered fresh, since each print produces a new file.
  const auto ink_sent = sent_ink_box(sent), ink_printed = ink_box(printed);
  ASSERT_TRUE(ink_sent && ink_printed) << "nothing drawn";
  EXPECT_NEAR(ink_printed->x1_mm, ink_sent->x1_mm, kToleranceMm);
  EXPECT_NEAR(ink_printed->y1_mm, ink_sent->y1_mm, kToleranceMm);
  EXPECT_NEAR(ink_printed->x2_mm, ink_sent->x2_mm, kToleranceMm);
  EXPECT_NEAR(ink_printed->y2_mm, ink_sent->y2_mm, kToleranceMm);
  if (!text_kept) return;
  for (const auto& mark : cheque_marks()) {
    SCOPED_TRACE(mark.text);
    // Text boxes are compared between the two files rather than with the mark coordinates, because
    // poppler's box is the glyph extent, not the baseline point.
    const auto before = find_text(sent, mark.text);
    const auto after = find_text(printed, mark.text);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->x1_mm, before->x1_mm, kToleranceMm);
    EXPECT_NEAR(after->y1_mm, before->y1_mm, kToleranceMm);
    EXPECT_NEAR(after->x2_mm, before->x2_mm, kToleranceMm);
    EXPECT_NEAR(after->y2_mm, before->y2_mm, kToleranceMm);
  }
}

std::string make_temp_dir() {
  // An unset or empty TMPDIR falls back to /tmp.
  std::string pattern = (std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  pattern += "/vantrel-engine-test.XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so the returned string holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return pattern;
}

}  // namespace vantrel::engine_test
