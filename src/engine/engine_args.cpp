#include "engine_args.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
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

// The names under which a job can put the page on a sheet more than once, with others, mirrored,
// not at all, or behind a banner sheet (which would be printed on the leaf waiting in the tray).
constexpr std::array<std::string_view, 10> kPageCountOptions = {
    "copies",      "number-up",   "number-up-layout", "page-border", "mirror",
    "page-set",    "page-ranges", "job-sheets",       "job-sheets-col", "multiple-document-handling"};

// "number-up", "NumberUp" and "number_up" name one option: case, '-' and '_' aside.
std::string option_key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c != '-' && c != '_') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

template <std::size_t N>
bool named_in(const std::array<std::string_view, N>& names, std::string_view name) {
  const std::string key = option_key(name);
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return option_key(n) == key; });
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
  // A queue applies its own defaults to whatever a job leaves out, so the values that print the
  // page once, alone on its sheet and as drawn, are always sent.
  return {{"media", media},       {"print-scaling", "none"}, {"fit-to-page", "false"},
          {"orientation-requested", "3"}, {"copies", "1"},  {"number-up", "1"},
          {"mirror", "false"},    {"page-set", "all"},      {"page-ranges", "1-2147483647"},
          {"job-sheets", "none,none"}};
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
    const bool ours = named_in(kPageGeometryOptions, option.first) || named_in(kPageCountOptions, option.first);
    const bool set = std::any_of(options.begin(), options.end(),
                                 [&](const auto& o) { return option_key(o.first) == option_key(option.first); });
    if (!ours && !set) options.push_back(option);
  }
  return options;
}

}  // namespace vantrel::engine
