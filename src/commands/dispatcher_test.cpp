/*
 * Checks handle_invoke and answer_invoke against RecordingBodies, a double that logs every body
 * call as a BodyCall and answers a fixed text, or the override held in next, refuse or space. The
 * invoke helper wraps a name and its arguments in a PageCommand. Its reply counts its calls and
 * keeps the last answer, so each case can assert one answer, its ok flag and value, and exactly
 * which body ran with which values. Tables cover argument reading and its error texts, answers
 * passed on unchanged, the folder-space command, cheque notes around a direct print, declined
 * names, and the event sender reaching the dialog body.
 */
#include "dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// One body call as RecordingBodies logs it; fields a body does not take stay empty, and the
// defaulted == compares every field, so an expected call must match in full.
struct BodyCall {
  std::string body;
  std::vector<std::uint8_t> bytes = {};
  std::optional<std::string> printer = {};
  std::optional<double> width = {};
  std::optional<double> height = {};
  bool operator==(const BodyCall&) const = default;
};

// Records what each body was handed and answers a fixed text naming the body.
class RecordingBodies : public CommandBodies {
 public:
  // Every body call in order; cases expect one entry, or none when an argument error stops the
  // command first.
  std::vector<BodyCall> calls;
  // The list get_system_printers answers; cleared to check the empty answer.
  std::vector<std::string> printers{"Office Laser", "HP LaserJet"};
  // When set, print_pdf_direct, print_pdf_dialog and open_pdf_preview all answer it instead of
  // their fixed success text.
  std::optional<BodyResult> next;  // overrides the PDF bodies' answer

  std::vector<std::string> get_system_printers() override {
    calls.push_back({"printers"});
    return printers;
  }
  BodyResult print_pdf_direct(std::vector<std::uint8_t> b, std::optional<std::string> p, std::optional<double> w,
                              std::optional<double> h) override {
    calls.push_back({"direct", std::move(b), std::move(p), w, h});
    return next.value_or(BodyResult::success("direct done"));
  }
  // Keeps the sender the dialog body was handed, so a test can call it after handle_invoke
  // returns.
  PageEventSender dialog_events;

  BodyResult print_pdf_dialog(std::vector<std::uint8_t> b, std::optional<double> w,
                              std::optional<double> h, PageEventSender events) override {
    dialog_events = std::move(events);
    calls.push_back({"dialog", std::move(b), std::nullopt, w, h});
    return next.value_or(BodyResult::success("dialog done"));
  }
  BodyResult open_pdf_preview(std::vector<std::uint8_t> b) override {
    calls.push_back({"preview", std::move(b)});
    return next.value_or(BodyResult::success("preview done"));
  }
  // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so a freeBytes answer equal
  // to it shows the count stayed an integer.
  FolderSpace space{true, "/home/u/.local/share/lk.vantrel.desktop", 9007199254740993u, ""};
  FolderSpace data_folder_space(std::optional<double> needed) override {
    // The needed byte count is logged in the width slot, as BodyCall has no field of its own for
    // it.
    calls.push_back({"space", {}, std::nullopt, needed});
    return space;
  }
  // print_begun answers this; a set value refuses the print, since run then answers it and skips
  // the body.
  std::optional<std::string> refuse;  // print_begun's answer
  std::optional<std::string> print_begun(const PrintNote& note, const std::optional<std::string>& printer) override {
    // Logs the id and the cheque's compact JSON text with the printer, so the note cases can
    // compare the exact begun entry.
    calls.push_back({"begun " + note.id + " " + note.cheque.dump(), {}, printer});
    return refuse;
  }
  void print_answered(const PrintNote& note, const BodyResult& result) override {
    calls.push_back({"answered " + note.id + " " + result.text});
  }
  void print_settled(const std::string& id) override { calls.push_back({"settled " + id}); }
};

// What the reply saw: count is how many times it ran; ok and value come from its last call.
struct Answer {
  int count = 0;
  bool ok = false;
  nlohmann::json value;
};

struct Outcome {
  // known is handle_invoke's result, false only for a name it does not recognize.
  bool known;
  Answer answer;
};

// handle_invoke runs the body on this thread and calls the reply before returning, so answer is
// filled when it is copied out; the reference the lambda holds does not outlive this call.
Outcome invoke(RecordingBodies& bodies, std::string name, CommandArgs args) {
  Answer answer;
  PageCommand command{std::move(name), std::move(args), [&answer](bool ok, nlohmann::json value) {
                        ++answer.count;
                        answer.ok = ok;
                        answer.value = std::move(value);
                      }};
  const bool known = handle_invoke(std::move(command), bodies);
  return {known, answer};
}

constexpr const char* kDirect = "print_pdf_direct";
constexpr const char* kDialog = "print_pdf_dialog";
constexpr const char* kPreview = "open_pdf_preview";
constexpr const char* kPrinters = "get_system_printers";
constexpr const char* kSpace = "get_data_folder_space";
// args_of compares this pointer itself, not text, to pick a raw payload instead of parsing JSON.
constexpr const char* kRaw = nullptr;  // the arguments arrive as a raw byte payload

struct Case {
  const char* label;
  const char* command;
  const char* args;  // JSON text, or kRaw
  bool ok;
  std::string answer;                // the answered string (for the printer list: its JSON text)
  std::optional<BodyCall> body = {};  // the one body call expected, none when the body must not run
};

// The prefix every bytes error on print_pdf_direct starts with: the member, then the command, then
// the reader's detail.
const std::string kDirectErr = "invalid args `bytes` for command `print_pdf_direct`: ";

std::vector<Case> cases() {
  using B = std::vector<std::uint8_t>;
  // Rows are grouped by what they pin down; error rows leave body empty, so the test also requires
  // that nothing ran.
  return {
      // Values handed to the bodies.
      {"direct, all members", kDirect, R"({"bytes":[37,80,0,255],"printerName":"Office Laser","pageWidthMm":210,"pageHeightMm":297})",
       true, "direct done", BodyCall{"direct", B{37, 80, 0, 255}, "Office Laser", 210.0, 297.0}},
      {"direct, only bytes", kDirect, R"({"bytes":[1]})", true, "direct done", BodyCall{"direct", B{1}}},
      {"empty bytes accepted", kPreview, R"({"bytes":[]})", true, "preview done", BodyCall{"preview", B{}}},
      {"printerName null is none", kDirect, R"({"bytes":[1],"printerName":null})", true, "direct done",
       BodyCall{"direct", B{1}}},
      {"printerName empty stays empty", kDirect, R"({"bytes":[1],"printerName":""})", true, "direct done",
       BodyCall{"direct", B{1}, ""}},
      {"printerName kept as sent", kDirect, R"({"bytes":[1],"printerName":" Büro \"A\" "})", true, "direct done",
       BodyCall{"direct", B{1}, " Büro \"A\" "}},
      {"sizes written with fraction and exponent", kDialog, R"({"bytes":[2],"pageWidthMm":210.0,"pageHeightMm":2.97e2})",
       true, "dialog done", BodyCall{"dialog", B{2}, std::nullopt, 210.0, 297.0}},
      {"sizes null are none", kDialog, R"({"bytes":[2],"pageWidthMm":null,"pageHeightMm":null})", true,
       "dialog done", BodyCall{"dialog", B{2}}},
      {"sizes have no range check", kDirect, R"({"bytes":[2],"pageWidthMm":-5,"pageHeightMm":1e300})", true,
       "direct done", BodyCall{"direct", B{2}, std::nullopt, -5.0, 1e300}},
      {"extra members ignored", kDialog, R"({"bytes":[3],"printerName":5,"copies":"x","pageWidthMm":180})", true,
       "dialog done", BodyCall{"dialog", B{3}, std::nullopt, 180.0}},
      {"preview reads only bytes", kPreview, R"({"bytes":[4],"printerName":5,"pageWidthMm":"a"})", true,
       "preview done", BodyCall{"preview", B{4}}},

      // `bytes` itself.
      {"bytes missing", kDialog, R"({"pageWidthMm":210})", false,
       "invalid args `bytes` for command `print_pdf_dialog`: command print_pdf_dialog missing required key bytes"},
      {"bytes under another case", kDialog, R"({"Bytes":[1]})", false,
       "invalid args `bytes` for command `print_pdf_dialog`: command print_pdf_dialog missing required key bytes"},
      {"arguments not an object", kDirect, R"([1,2,3])", false,
       kDirectErr + "command print_pdf_direct missing required key bytes"},
      {"arguments null", kPreview, "null", false,
       "invalid args `bytes` for command `open_pdf_preview`: command open_pdf_preview missing required key bytes"},
      {"bytes null is present", kDirect, R"({"bytes":null})", false,
       kDirectErr + "invalid type: null, expected a sequence"},
      {"bytes an object", kPreview, R"({"bytes":{"0":37}})", false,
       "invalid args `bytes` for command `open_pdf_preview`: invalid type: map, expected a sequence"},
      {"bytes a string", kDirect, R"({"bytes":"%PDF"})", false,
       kDirectErr + "invalid type: string \"%PDF\", expected a sequence"},
      {"bytes a number", kDirect, R"({"bytes":12})", false, kDirectErr + "invalid type: integer `12`, expected a sequence"},

      // Elements of `bytes`.
      {"element 1.0", kDirect, R"({"bytes":[0,1.0]})", false,
       kDirectErr + "invalid type: floating point `1.0`, expected u8"},
      {"element with exponent", kDirect, R"({"bytes":[1e2]})", false,
       kDirectErr + "invalid type: floating point `100.0`, expected u8"},
      {"element a large whole float", kDirect, R"({"bytes":[1e21]})", false,
       kDirectErr + "invalid type: floating point `1000000000000000000000.0`, expected u8"},
      {"element -1", kDirect, R"({"bytes":[0,-1]})", false, kDirectErr + "invalid value: integer `-1`, expected u8"},
      {"element 256", kDirect, R"({"bytes":[0,256]})", false, kDirectErr + "invalid value: integer `256`, expected u8"},
      {"element beyond 64 bits signed", kDirect, R"({"bytes":[-9223372036854775808]})", false,
       kDirectErr + "invalid value: integer `-9223372036854775808`, expected u8"},
      {"element at the unsigned limit", kDirect, R"({"bytes":[18446744073709551615]})", false,
       kDirectErr + "invalid value: integer `18446744073709551615`, expected u8"},
      {"element a string", kDirect, R"({"bytes":[0,"7"]})", false,
       kDirectErr + "invalid type: string \"7\", expected u8"},
      {"element true", kDirect, R"({"bytes":[true]})", false, kDirectErr + "invalid type: boolean `true`, expected u8"},
      {"element false", kDirect, R"({"bytes":[false]})", false,
       kDirectErr + "invalid type: boolean `false`, expected u8"},
      {"element null", kDirect, R"({"bytes":[null]})", false, kDirectErr + "invalid type: null, expected u8"},
      {"element an array", kDirect, R"({"bytes":[[1]]})", false, kDirectErr + "invalid type: sequence, expected u8"},
      {"first bad element reported", kDirect, R"({"bytes":[1,300,"x"]})", false,
       kDirectErr + "invalid value: integer `300`, expected u8"},

      // `printerName`.
      {"printerName 5", kDirect, R"({"bytes":[1],"printerName":5})", false,
       "invalid args `printerName` for command `print_pdf_direct`: invalid type: integer `5`, expected a string"},
      {"printerName a float", kDirect, R"({"bytes":[1],"printerName":2.5})", false,
       "invalid args `printerName` for command `print_pdf_direct`: invalid type: floating point `2.5`, expected a "
       "string"},
      {"printerName an array", kDirect, R"({"bytes":[1],"printerName":["a"]})", false,
       "invalid args `printerName` for command `print_pdf_direct`: invalid type: sequence, expected a string"},
      {"printerName holding NUL", kDirect, R"({"bytes":[1],"printerName":"Office\u0000Laser"})", false,
       "invalid args `printerName` for command `print_pdf_direct`: invalid value: string \"Office\\0Laser\", "
       "expected a string without NUL"},

      // Page sizes.
      {"width a string", kDirect, R"({"bytes":[1],"pageWidthMm":"a"})", false,
       "invalid args `pageWidthMm` for command `print_pdf_direct`: invalid type: string \"a\", expected f64"},
      {"height a string", kDialog, R"({"bytes":[1],"pageHeightMm":"a"})", false,
       "invalid args `pageHeightMm` for command `print_pdf_dialog`: invalid type: string \"a\", expected f64"},
      {"height a boolean", kDirect, R"({"bytes":[1],"pageHeightMm":false})", false,
       "invalid args `pageHeightMm` for command `print_pdf_direct`: invalid type: boolean `false`, expected f64"},
      {"width an object", kDialog, R"({"bytes":[1],"pageWidthMm":{}})", false,
       "invalid args `pageWidthMm` for command `print_pdf_dialog`: invalid type: map, expected f64"},

      // Only the first bad member, in reading order.
      {"bytes missing and width bad", kDirect, R"({"pageWidthMm":"a","printerName":5})", false,
       kDirectErr + "command print_pdf_direct missing required key bytes"},
      {"printer before width", kDirect, R"({"pageWidthMm":"a","bytes":[1],"printerName":5})", false,
       "invalid args `printerName` for command `print_pdf_direct`: invalid type: integer `5`, expected a string"},
      {"width before height", kDirect, R"({"pageHeightMm":"h","bytes":[1],"pageWidthMm":"w"})", false,
       "invalid args `pageWidthMm` for command `print_pdf_direct`: invalid type: string \"w\", expected f64"},

      // Raw byte payloads.
      {"raw payload, direct", kDirect, kRaw, false,
       kDirectErr + "command print_pdf_direct expected a value for key bytes but the IPC call used a bytes payload"},
      {"raw payload, dialog", kDialog, kRaw, false,
       "invalid args `bytes` for command `print_pdf_dialog`: command print_pdf_dialog expected a value for key bytes "
       "but the IPC call used a bytes payload"},
      {"raw payload, preview", kPreview, kRaw, false,
       "invalid args `bytes` for command `open_pdf_preview`: command open_pdf_preview expected a value for key bytes "
       "but the IPC call used a bytes payload"},
      {"raw payload, printers", kPrinters, kRaw, true, R"(["Office Laser","HP LaserJet"])", BodyCall{"printers"}},

      // The printer list reads no member.
      {"printers, empty object", kPrinters, "{}", true, R"(["Office Laser","HP LaserJet"])", BodyCall{"printers"}},
      {"printers, any arguments", kPrinters, R"({"bytes":"x","printerName":5})", true,
       R"(["Office Laser","HP LaserJet"])", BodyCall{"printers"}},
  };
}

// The kRaw pointer becomes a four-byte raw payload; anything else is parsed as JSON, so a
// malformed text would throw here rather than reach the dispatcher.
CommandArgs args_of(const char* text) {
  if (text == kRaw) return RawPayload{37, 80, 68, 70};
  return nlohmann::json::parse(text);
}

// For each row, on fresh bodies: the name is known, the reply runs exactly once, and the logged
// body call matches or is absent.
TEST(HandleInvoke, AnswersEachArgumentTextExactlyOnce) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.label);
    RecordingBodies bodies;
    const auto out = invoke(bodies, c.command, args_of(c.args));
    EXPECT_TRUE(out.known);
    // ASSERT stops the row before later checks read an answer that never came.
    ASSERT_EQ(out.answer.count, 1);
    EXPECT_EQ(out.answer.ok, c.ok);
    // The printer list answers a JSON array, so it is compared by its compact dump; every other
    // answer must be a JSON string.
    if (c.body && c.body->body == "printers") {
      EXPECT_EQ(out.answer.value.dump(), c.answer);
    } else {
      // An answer here must be a JSON string; ASSERT stops before get<std::string> would throw on
      // another type.
      ASSERT_TRUE(out.answer.value.is_string());
      EXPECT_EQ(out.answer.value.get<std::string>(), c.answer);
    }
    if (c.body) {
      ASSERT_EQ(bodies.calls.size(), 1u);
      EXPECT_EQ(bodies.calls[0], *c.body);
    } else {
      EXPECT_TRUE(bodies.calls.empty()) << "a body ran after an argument error";
    }
  }
}

// run hands a body's ok flag and text on without rewording; an empty success text still answers a
// JSON string.
TEST(HandleInvoke, DeliversBodyAnswersUnchanged) {
  struct BodyCase {
    const char* command;
    BodyResult result;
  };
  // Failure texts pass through verbatim, OS error suffix and all.
  const std::string failure = "Failed to write PDF print data: No space left on device (os error 28)";
  const BodyCase table[] = {
      {kDirect, BodyResult::failure(failure)},
      {kDialog, BodyResult::failure("Failed to create temporary print file: x")},
      {kPreview, BodyResult::success("Cheque opened in system preview")},
      {kDirect, BodyResult::success("")},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.command);
    RecordingBodies bodies;
    // next replaces the answer of whichever PDF body the command reaches; the bytes member alone
    // is enough for all three.
    bodies.next = c.result;
    const auto out = invoke(bodies, c.command, nlohmann::json::parse(R"({"bytes":[1]})"));
    ASSERT_EQ(out.answer.count, 1);
    EXPECT_EQ(out.answer.ok, c.result.ok);
    EXPECT_EQ(out.answer.value, nlohmann::json(c.result.text));
  }

  // An empty printer list still succeeds, with an empty array rather than an error.
  RecordingBodies none;
  none.printers.clear();
  const auto out = invoke(none, kPrinters, nlohmann::json::object());
  EXPECT_TRUE(out.answer.ok);
  EXPECT_EQ(out.answer.value, nlohmann::json::array());
}

// Each row sets the result the folder-space body gives, the arguments and the expected answer;
// needed is what the body should receive, and body_runs says whether it runs at all.
TEST(HandleInvoke, DataFolderSpaceAnswersTheFolderAndItsRoom) {
  struct SpaceCase {
    const char* label;
    FolderSpace space;
    const char* args;
    bool ok;
    nlohmann::json answer;
    std::optional<double> needed = {};
    bool body_runs = true;
  } table[] = {
      // Past 2^53: the count stays whole, not rounded through a double.
      {"room told, other members ignored", {true, "/d", 9007199254740993u, ""}, R"({"bytes":"x","neededBytes":131072})",
       true, {{"folder", "/d"}, {"freeBytes", 9007199254740993u}}, 131072.0},
      {"a full disk, nothing said of the need", {true, "/d", 0, ""}, "{}", true, {{"folder", "/d"}, {"freeBytes", 0}}},
      {"room not told", {false, "/d", 0, "Failed to read the free space of /d: x"}, "{}", false,
       "Failed to read the free space of /d: x"},
      {"the need not a number", {true, "/d", 0, ""}, R"({"neededBytes":"a lot"})", false,
       "invalid args `neededBytes` for command `get_data_folder_space`: invalid type: string \"a lot\", expected f64",
       std::nullopt, false},
      {"a raw payload", {true, "/d", 0, ""}, kRaw, false,
       "invalid args `neededBytes` for command `get_data_folder_space`: command get_data_folder_space expected a value "
       "for key neededBytes but the IPC call used a bytes payload",
       std::nullopt, false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    RecordingBodies bodies;
    bodies.space = c.space;
    // A null args pointer selects a one-byte RawPayload instead of parsed JSON; the command then
    // fails on neededBytes before its body.
    const auto out = invoke(bodies, kSpace, c.args ? CommandArgs(nlohmann::json::parse(c.args)) : CommandArgs(RawPayload{1}));
    EXPECT_TRUE(out.known);
    ASSERT_EQ(out.answer.count, 1);
    EXPECT_EQ(out.answer.ok, c.ok);
    EXPECT_EQ(out.answer.value, c.answer);
    // When the body runs, its one logged call carries the needed count in the width field, or none
    // when neededBytes was absent.
    if (c.body_runs) {
      EXPECT_EQ(bodies.calls, (std::vector<BodyCall>{{"space", {}, std::nullopt, c.needed}}));
    } else {
      EXPECT_TRUE(bodies.calls.empty());
    }
  }
}

// A cheque's direct print is noted before its body runs and its answer after; a note that cannot be
// kept refuses the print; a test sheet carries none.
TEST(HandleInvoke, AChequesPrintIsNotedAroundItsBody) {
  // Members shared by every row; each row wraps them in braces, adding its record member where it
  // has one.
  const std::string pdf = R"("bytes":[37],"printerName":"HP")";
  // bodies lists the logged entries in the order they ran, begun and answered notes included.
  struct NoteCase {
    const char* label;
    std::string args;
    std::optional<std::string> refuse;
    bool ok;
    nlohmann::json answer;
    std::vector<std::string> bodies;
  } table[] = {
      {"a cheque", "{" + pdf + R"(,"record":{"id":"print-1","cheque":{"payee":"A"}}})", std::nullopt, true, "direct done",
       {"begun print-1 {\"payee\":\"A\"}", "direct", "answered print-1 direct done"}},
      {"a test sheet", "{" + pdf + "}", std::nullopt, true, "direct done", {"direct"}},
      {"a record of null", "{" + pdf + R"(,"record":null})", std::nullopt, true, "direct done", {"direct"}},
      {"a note that cannot be kept", "{" + pdf + R"(,"record":{"id":"print-1","cheque":{}}})", "Failed to print: no room",
       false, "Failed to print: no room", {"begun print-1 {}"}},
      {"a record without its id", "{" + pdf + R"(,"record":{"cheque":{}}})", std::nullopt, false,
       "invalid args `record` for command `print_pdf_direct`: invalid value: map, expected a print's id and cheque", {}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.label);
    RecordingBodies bodies;
    // refuse sets print_begun's answer: a refused note answers its text as the error and leaves
    // only the begun entry, since the print body never starts.
    bodies.refuse = c.refuse;
    const auto out = invoke(bodies, kDirect, nlohmann::json::parse(c.args));
    ASSERT_EQ(out.answer.count, 1);
    EXPECT_EQ(out.answer.ok, c.ok);
    EXPECT_EQ(out.answer.value, c.answer);
    // Only the logged names are compared; the begun and answered entries carry the id, cheque and
    // body text within them.
    std::vector<std::string> ran;
    for (const auto& call : bodies.calls) ran.push_back(call.body);
    EXPECT_EQ(ran, c.bodies);
  }

  // print_settled reads only id: with it, the body runs and the answer is true; without it, an
  // argument error is answered and no body runs, so one call is logged in all.
  RecordingBodies bodies;
  const auto settled = invoke(bodies, "print_settled", nlohmann::json{{"id", "print-1"}});
  EXPECT_TRUE(settled.answer.ok);
  const auto without = invoke(bodies, "print_settled", nlohmann::json::object());
  EXPECT_FALSE(without.answer.ok);
  EXPECT_EQ(without.answer.value, "invalid args `id` for command `print_settled`: a print's id is required");
  ASSERT_EQ(bodies.calls.size(), 1u);
  EXPECT_EQ(bodies.calls[0].body, "settled print-1");
}

// Names that differ from a known one by case, a blank, a missing or changed last byte, a trailing
// NUL, or that match none at all, are declined: known is false, there is no answer and no body
// runs.
TEST(HandleInvoke, DeclinesEveryOtherNameWithoutAnswering) {
  const std::string names[] = {
      "Print_pdf_direct",     // another case
      "GET_SYSTEM_PRINTERS",  //
      "print_pdf_direct ",    // a trailing blank
      " open_pdf_preview",    //
      "print_pdf",            // a prefix
      "get_system_printer",   //
      "print_pdf_direcx",     // 16 bytes, none of the three
      "get_system_printerz",  // 19 bytes
      std::string("print_pdf_direct\0", 17),
      "",
      "plugin:window|close",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    RecordingBodies bodies;
    const auto out = invoke(bodies, name, nlohmann::json::parse(R"({"bytes":[1]})"));
    EXPECT_FALSE(out.known);
    EXPECT_EQ(out.answer.count, 0);
    EXPECT_TRUE(bodies.calls.empty());
    // command_not_found puts the name in unchanged, even an empty one or one holding NUL.
    EXPECT_EQ(command_not_found(name), "Command " + name + " not found");
  }
  // The same arguments reach each known name; get_data_folder_space runs too, since it ignores
  // bytes and neededBytes is absent.
  for (const char* name : {kDirect, kDialog, kPreview, kPrinters, kSpace}) {
    SCOPED_TRACE(name);
    RecordingBodies bodies;
    const auto out = invoke(bodies, name, nlohmann::json::parse(R"({"bytes":[1]})"));
    EXPECT_TRUE(out.known);
    EXPECT_EQ(out.answer.count, 1);
    // Each known name runs exactly one body for these arguments; no print note is logged, as no
    // record is sent.
    EXPECT_EQ(bodies.calls.size(), 1u);
  }
}

// The dialog's end comes after its answer: its body is handed the sender of the page that asked.
TEST(Dispatcher, TheDialogBodyHasTheSendersPageEvents) {
  RecordingBodies bodies;
  std::vector<std::pair<std::string, nlohmann::json>> sent;
  // The fourth PageCommand member is the page's event sender; handle_invoke must pass it through
  // to print_pdf_dialog.
  PageCommand command{kDialog, nlohmann::json::parse(R"({"bytes":[1]})"), [](bool, nlohmann::json) {},
                      [&sent](const std::string& name, nlohmann::json detail) { sent.emplace_back(name, detail); }};
  ASSERT_TRUE(handle_invoke(std::move(command), bodies));
  ASSERT_TRUE(bodies.dialog_events);
  // Calling the sender the body kept reaches the page's sender with name and detail unchanged.
  bodies.dialog_events("closed", 7);
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, nlohmann::json>>{{"closed", 7}}));
}

}  // namespace
}  // namespace vantrel
