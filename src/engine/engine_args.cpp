#include "engine_args.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <strings.h>
#include <string_view>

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

// The names under which a job's page size, scaling and orientation can be set: the IPP
// attributes the engine sets and their PPD and older CUPS forms.
constexpr std::array<std::string_view, 11> kPageGeometryOptions = {
    "media",   "media-col", "PageSize", "PageRegion",    "print-scaling",         "fit-to-page",
    "fitplot", "scaling",   "natural-scaling", "orientation-requested", "landscape"};

bool same_option(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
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
  // The composed page places the leaf in absolute millimetres: any fit-to-page would move it.
  return {{"media", media}, {"print-scaling", "none"}, {"fit-to-page", "false"}, {"orientation-requested", "3"}};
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

JobOptions job_options(const Paper& paper, const JobOptions& destination_options) {
  JobOptions options = cups_job_options(paper);
  for (const auto& option : destination_options) {
    const auto named = [&](std::string_view name) { return same_option(name, option.first); };
    const bool geometry = std::any_of(kPageGeometryOptions.begin(), kPageGeometryOptions.end(), named);
    const bool set = std::any_of(options.begin(), options.end(), [&](const auto& o) { return named(o.first); });
    if (!geometry && !set) options.push_back(option);
  }
  return options;
}

}  // namespace vantrel::engine
