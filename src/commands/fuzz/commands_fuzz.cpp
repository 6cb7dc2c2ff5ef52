// libFuzzer target over the dispatcher's argument handling.
// Input: one control byte, then the argument text (JSON, or the raw payload's bytes).
// Control bits 0-2 pick the command name (4 and above: the name is the text up to the first
// newline); bit 3 sends the rest as a raw byte payload.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "dispatcher.h"

namespace {

using namespace vantrel;

// Runs fuzzer input through handle_invoke, with FakeBodies standing in for the print bodies, and
// aborts through fail whenever the answer breaks the dispatcher's contract. Text that does not
// parse as JSON is skipped unless it is sent as a raw payload. After the call, the known flag must
// match kNames, and a declined name must get no reply and run no body. A known command must be
// answered exactly once with valid UTF-8. A PDF command must answer success exactly when a body
// ran, and then hand the body the exact bytes of the JSON "bytes" array.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "broken answer: %s\n", what);
  std::abort();
}

void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

class FakeBodies : public CommandBodies {
 public:
  // Counts body calls across all four overrides, so the checks can tell whether the dispatcher
  // reached a body.
  int runs = 0;
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> printer;

  std::vector<std::string> get_system_printers() override {
    ++runs;
    // The fixed list must come back unchanged as the printer-list answer.
    return {"A", "B b"};
  }
  BodyResult print_pdf_direct(std::vector<std::uint8_t> b, std::optional<std::string> p, std::optional<double>,
                              std::optional<double>) override {
    ++runs;
    bytes = std::move(b);
    printer = std::move(p);
    return BodyResult::success("direct");
  }
  BodyResult print_pdf_dialog(std::vector<std::uint8_t> b, std::optional<double>, std::optional<double>, PageEventSender) override {
    ++runs;
    bytes = std::move(b);
    return BodyResult::success("dialog");
  }
  BodyResult open_pdf_preview(std::vector<std::uint8_t> b) override {
    ++runs;
    bytes = std::move(b);
    return BodyResult::success("preview");
  }
};

constexpr std::string_view kNames[] = {"print_pdf_direct", "print_pdf_dialog", "open_pdf_preview",
                                       "get_system_printers"};

bool is_known(std::string_view name) {
  for (auto n : kNames)
    if (n == name) return true;
  return false;
}

// rfind at position 0 is a prefix test: the error must open with the form for one of these four
// keys and this command name.
bool starts_with_any_key_error(const std::string& text, const std::string& name) {
  for (const char* key : {"bytes", "printerName", "pageWidthMm", "pageHeightMm"}) {
    if (text.rfind(std::string("invalid args `") + key + "` for command `" + name + "`: ", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string name;
  // For example, control 0x0B picks name 3 ("get_system_printers") and, with bit 3 set, a raw
  // payload; control 0x05 takes the name from the text.
  if ((control & 7) < 4) {
    name = kNames[control & 7];
  } else {
    const auto newline = rest.find('\n');
    name = rest.substr(0, newline);
    // With no newline the whole text is the name and the argument text is empty.
    rest = newline == std::string::npos ? std::string() : rest.substr(newline + 1);
  }

  CommandArgs args;
  nlohmann::json parsed;
  if (control & 8) {
    args = RawPayload(rest.begin(), rest.end());
  } else {
    // Non-throwing parse: bad input yields a discarded value instead of an exception.
    parsed = nlohmann::json::parse(rest, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return 0;  // the page can only send valid JSON
    args = parsed;
  }

  FakeBodies bodies;
  int answers = 0;
  bool ok = false;
  nlohmann::json value;
  const bool known = handle_invoke({name, std::move(args),
                                    [&](bool o, nlohmann::json v) {
                                      ++answers;
                                      ok = o;
                                      value = std::move(v);
                                    }},
                                   bodies);

  check(known == is_known(name), "known flag differs from the name table");
  if (!known) {
    check(answers == 0 && bodies.runs == 0, "a declined name was answered or ran a body");
    return 0;
  }
  check(answers == 1, "a known command was not answered exactly once");
  (void)value.dump();  // throws (and so fails) on text that is not valid UTF-8

  if (name == "get_system_printers") {
    check(ok && value == nlohmann::json::array({"A", "B b"}), "printer list answer");
    return 0;
  }
  check(value.is_string(), "a PDF command answered something other than a string");
  // Ties the reply to the body: ok must be true exactly when runs is one.
  check(ok == (bodies.runs == 1), "success without a body run, or a body run after an error");
  if (!ok) {
    check(starts_with_any_key_error(value.get<std::string>(), name), "error text has the wrong form");
    return 0;
  }
  // A body ran: the arguments really were well formed and arrived intact.
  const auto& array = parsed.at("bytes");
  check(array.size() == bodies.bytes.size(), "bytes lost or added");
  // Compared as int64, so an element such as 256 or -1 cannot match any stored byte.
  for (std::size_t i = 0; i < array.size(); ++i)
    check(array[i].is_number_integer() && array[i].get<std::int64_t>() == bodies.bytes[i], "byte changed");
  // The printer name reaches the body as a std::string, which can carry an embedded NUL; none may
  // arrive.
  if (bodies.printer) check(bodies.printer->find('\0') == std::string::npos, "a NUL reached the body");
  return 0;
}
