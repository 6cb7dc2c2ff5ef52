#include "engine_args.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <charconv>
#include <string_view>

#include <cups/cups.h>

namespace vantrel::engine {
namespace {

std::optional<unsigned long> whole_mm(std::string_view text) {
  unsigned long value = 0;
  const auto* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (text.empty() || res.ec != std::errc() || res.ptr != end || value == 0) return std::nullopt;
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Every option through which a destination, or a queue's default for it, reaches the page: read by
// the filters that turn a PDF job into what the printer prints (cups-filters' pdftopdf, then
// pdftops, bannertopdf) or by the server itself. Options whose value says how the page is printed
// are sent with the value that prints it as composed, since the server fills in a queue's
// `*-default` for whatever a job leaves out; the others only ever act with one of those and are
// dropped from the destination's. Trays, media type, quality, colour and a held job stay.
enum class Neutral { paper, sent, dropped };
struct PageOption {
  std::string_view name;
  Neutral neutral;
  std::string_view value;  // when sent
};
constexpr PageOption kPageOptions[] = {
    {"media", Neutral::paper, ""},                // the size of the paper asked for
    {"media-col", Neutral::dropped, ""},          // a size inside the collection
    {"PageSize", Neutral::dropped, ""},           // the driver's name for the size
    {"PageRegion", Neutral::dropped, ""},         // the same, without choosing a tray
    {"media-size", Neutral::dropped, ""},         // pdftopdf's size when the queue has no driver
    {"page-size", Neutral::dropped, ""},          // the same
    {"MediaSize", Neutral::dropped, ""},          // the same
    {"print-scaling", Neutral::sent, "none"},     // fit, fill or auto would scale the leaf off its place
    {"fit-to-page", Neutral::sent, "false"},      // the older form of print-scaling=fit
    {"fitplot", Neutral::dropped, ""},            // the same, older still
    {"fill", Neutral::dropped, ""},               // print-scaling=fill in pdftopdf's own form
    {"crop-to-fit", Neutral::dropped, ""},        // the same for crop
    {"scaling", Neutral::dropped, ""},            // a percentage: scaled
    {"natural-scaling", Neutral::dropped, ""},    // the same, of the natural size
    {"orientation-requested", Neutral::sent, "3"},  // portrait: turned otherwise
    {"landscape", Neutral::sent, "false"},        // pdftopdf turns the page when set, whatever the above
    {"position", Neutral::sent, "center"},        // where a page smaller than the paper lies
    {"copies", Neutral::sent, "1"},               // the cheque once
    {"number-up", Neutral::sent, "1"},            // alone on its sheet, not shrunk beside others
    {"number-up-layout", Neutral::dropped, ""},   // acts with number-up only
    {"page-border", Neutral::sent, "none"},       // a frame drawn around the page, even alone
    {"mirror", Neutral::sent, "false"},           // mirrored
    {"page-set", Neutral::sent, "all"},           // even pages only would print nothing
    {"page-ranges", Neutral::sent, "1-2147483647"},  // another page range would print nothing
    {"booklet", Neutral::sent, "off"},            // two pages shrunk on a turned sheet, and a blank one
    {"booklet-signature", Neutral::dropped, ""},  // acts with booklet only
    {"page-label", Neutral::sent, ""},            // a boxed label across the top and bottom edges
    {"job-sheets", Neutral::sent, "none,none"},   // a banner sheet: printed on the leaf in the tray
    {"job-sheets-col", Neutral::dropped, ""},     // the same as a collection
    {"multiple-document-handling", Neutral::dropped, ""},  // acts with copies only
    // On a two-sided queue a single page is padded to two: the cheque lands on the back of the
    // sheet when the order is reversed, and the sheet is turned in the printer.
    {"sides", Neutral::sent, "one-sided"},        // the front of one sheet
    {"Duplex", Neutral::dropped, ""},             // the driver's name for sides
    {"OutputOrder", Neutral::sent, "Normal"},     // reversed pads and turns the page round on two sides
    {"page-delivery", Neutral::dropped, ""},      // the same as an IPP attribute
};

// "number-up", "NumberUp" and "number_up" name one option: case, '-' and '_' aside.
std::string option_key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c != '-' && c != '_') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

bool is_page_option(std::string_view name) {
  const std::string key = option_key(name);
  return std::any_of(std::begin(kPageOptions), std::end(kPageOptions),
                     [&](const PageOption& o) { return option_key(o.name) == key; });
}

}  // namespace

std::optional<Paper> parse_paper_setting(const std::string& setting) {
  std::optional<Paper> paper;
  for (const auto token : split(setting, ',')) {
    if (token == "portrait" || token == "noscale") continue;  // the only orientation and scaling we print
    if (!token.starts_with("paper=") || paper) return std::nullopt;
    const auto value = token.substr(6);
    if (value == "A4") {
      paper = Paper{};
      continue;
    }
    // "{w}mm x {h}mm"
    const auto x = value.find("mm x ");
    if (x == std::string_view::npos || !value.ends_with("mm")) return std::nullopt;
    const auto w = whole_mm(value.substr(0, x));
    const auto h = whole_mm(value.substr(x + 5, value.size() - x - 7));
    if (!w || !h) return std::nullopt;
    paper = Paper{*w, *h, false};
  }
  return paper;
}

Destination split_destination(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos) return {name, std::nullopt};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

JobOptions cups_job_options(const Paper& paper) {
  const std::string media = paper.a4 ? "iso_a4_210x297mm"
                                     : "Custom." + std::to_string(paper.width_mm) + "x" +
                                           std::to_string(paper.height_mm) + "mm";
  JobOptions options;
  for (const auto& o : kPageOptions) {
    if (o.neutral == Neutral::paper) options.emplace_back(o.name, media);
    if (o.neutral == Neutral::sent) options.emplace_back(o.name, o.value);
  }
  return options;
}

std::variant<EngineRequest, UsageError> parse_engine_args(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError{"no PDF file given"};

  EngineRequest request;
  if (args.size() == 1) {
    if (args[0].empty() || args[0].starts_with("-")) return UsageError{"unknown option " + args[0]};
    request.path = args[0];
    return request;
  }

  std::size_t i = 0;
  const std::string& first = args[i++];
  if (first == "-print-to") {
    request.mode = Mode::print_named;
    // The name is taken verbatim, even when it starts with '-'.
    request.printer = args[i++];
    if (request.printer.empty()) return UsageError{"-print-to needs a printer name"};
  } else if (first == "-print-to-default") {
    request.mode = Mode::print_default;
  } else if (first == "-print-dialog") {
    request.mode = Mode::dialog;
  } else {
    return UsageError{"unknown option " + first};
  }

  bool have_settings = false;
  const std::size_t last = args.size() - 1;  // the PDF path is always the last argument
  while (i < last) {
    const std::string& option = args[i++];
    if (option == "-silent" && request.mode != Mode::dialog) continue;
    if (option == "-print-settings" && !have_settings && i < last) {
      const auto paper = parse_paper_setting(args[i]);
      if (!paper) return UsageError{"unsupported print settings: " + args[i]};
      request.paper = *paper;
      have_settings = true;
      ++i;
      continue;
    }
    return UsageError{"unexpected argument " + option};
  }
  if (i != last || args[last].empty()) return UsageError{"no PDF file given"};
  request.path = args[last];
  return request;
}

bool names_a_size(const std::string& name) {
  return pwgMediaForPWG(name.c_str()) || pwgMediaForPPD(name.c_str()) || pwgMediaForLegacy(name.c_str());
}

JobOptions job_options(const Paper& paper, const JobOptions& destination_options) {
  JobOptions options = cups_job_options(paper);
  std::string kept;  // the trays and types of the destination's media list
  for (const auto& [name, value] : destination_options) {
    if (option_key(name) == "media") {
      for (const auto entry : split(value, ',')) {
        if (!entry.empty() && !names_a_size(std::string(entry))) kept.append(",").append(entry);
      }
    }
    if (!is_page_option(name)) options.emplace_back(name, value);
  }
  std::find_if(options.begin(), options.end(), [](const auto& o) { return o.first == "media"; })->second += kept;
  return options;
}

}  // namespace vantrel::engine
