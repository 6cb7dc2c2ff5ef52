/*
 * Table-driven gtest checks of the command line, the paper setting and the job options. Each table
 * pairs an input with the value it should give, and the loop compares them with the types'
 * defaulted operator==. SCOPED_TRACE or a streamed label names the row that failed. The job option
 * cases are built on cups_job_options, so they check only what job_options appends after the
 * engine's own options.
 */
#include "engine_args.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel::engine {
namespace {

// A single "paper=" token is required; "portrait" and "noscale" are skipped but never required, so
// "paper=A4" alone passes. A second paper token, any other word, a zero, a sign, a fraction or a
// missing "mm" gives none.
TEST(ParsePaperSetting, ReadsBothFormsAndNothingElse) {
  struct Case {
    const char* setting;
    std::optional<Paper> paper;
  };
  // "paper=A4,paper=A4" fails on its second token because paper is already set. "noscale" alone
  // ends the loop with no paper and so gives none. "" splits into one empty token that does not
  // start with "paper=".
  const Case table[] = {
      {"paper=A4,portrait,noscale", Paper{210, 297, true}},
      {"paper=180mm x 90mm,noscale", Paper{180, 90, false}},
      {"paper=211mm x 297mm,noscale", Paper{211, 297, false}},
      {"paper=4294967295mm x 1mm,noscale", Paper{4294967295ul, 1, false}},
      {"paper=A4", Paper{}},
      {"paper=0mm x 297mm,noscale", std::nullopt},  // nothing can be printed on it
      {"paper=180mm x 90,noscale", std::nullopt},
      {"paper=180 x 90mm,noscale", std::nullopt},
      {"paper=180mmx90mm,noscale", std::nullopt},
      {"paper=-5mm x 297mm,noscale", std::nullopt},
      {"paper=18.5mm x 90mm,noscale", std::nullopt},
      {"paper=letter,noscale", std::nullopt},
      {"paper=A4,landscape", std::nullopt},
      {"paper=A4,fit", std::nullopt},
      {"paper=A4,paper=A4", std::nullopt},
      {"noscale", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(parse_paper_setting(c.setting), c.paper);
  }
}

TEST(CupsJobOptions, PrintPortraitAtFullSizeOnTheNamedMedia) {
  using Options = std::vector<std::pair<std::string, std::string>>;
  // Only the sent and paper entries of kPageOptions appear, in table order with media first.
  // Dropped names are absent, and page-label is sent with an empty value.
  EXPECT_EQ(cups_job_options(Paper{}), (Options{{"media", "iso_a4_210x297mm"},
                                                {"print-scaling", "none"},
                                                {"fit-to-page", "false"},
                                                {"orientation-requested", "3"},
                                                {"landscape", "false"},
                                                {"position", "center"},
                                                {"copies", "1"},
                                                {"number-up", "1"},
                                                {"page-border", "none"},
                                                {"mirror", "false"},
                                                {"page-set", "all"},
                                                {"page-ranges", "1-2147483647"},
                                                {"booklet", "off"},
                                                {"page-label", ""},
                                                {"job-sheets", "none,none"},
                                                {"sides", "one-sided"},
                                                {"OutputOrder", "Normal"}}));
  // A non-A4 size becomes "Custom." + width + "x" + height + "mm": 180 and 90 give
  // Custom.180x90mm, still the first option.
  EXPECT_EQ(cups_job_options(Paper{180, 90, false})[0], (std::pair<std::string, std::string>{"media", "Custom.180x90mm"}));
}

// Destination options are matched by option_key, so "pagesize", "FitPlot", "number_up",
// "output-order" and "Page_Delivery" reduce to the same keys as the table's names. Each of them is
// dropped whatever its value, even "false" or "".
TEST(JobOptions, TheDestinationsOwnFollowButNeverMoveTheLeaf) {
  const JobOptions ours = cups_job_options(Paper{});
  struct Case {
    const char* what;
    JobOptions destination;
    // Only what follows the engine's own options is listed, since every case starts from the same
    // cups_job_options prefix.
    JobOptions added;  // after the engine's own
  } cases[] = {
      {"none", {}, {}},
      {"tray, type and hold pass as they are",
       {{"InputSlot", "Manual"}, {"MediaType", "Cardstock"}, {"job-hold-until", "indefinite"}},
       {{"InputSlot", "Manual"}, {"MediaType", "Cardstock"}, {"job-hold-until", "indefinite"}}},
      {"size, scaling and orientation in any spelling are dropped",
       {{"media", "na_letter_8.5x11in"}, {"PageSize", "Letter"}, {"pagesize", "A5"}, {"PageRegion", "Letter"},
        {"media-col", "{media-size={x-dimension=21590 y-dimension=27940}}"}, {"fit-to-page", "true"},
        {"FitPlot", "true"}, {"print-scaling", "fit"}, {"scaling", "80"}, {"natural-scaling", "90"},
        {"orientation-requested", "4"}, {"Landscape", ""}},
       {}},
      {"copies, pages per sheet, mirroring, page choice and banners in any spelling are dropped",
       {{"copies", "3"}, {"Copies", "2"}, {"number-up", "2"}, {"NumberUp", "4"}, {"number_up", "6"},
        {"number-up-layout", "btlr"}, {"page-border", "double"}, {"mirror", "true"}, {"Mirror", "yes"},
        {"page-set", "even"}, {"page-ranges", "2-3"}, {"job-sheets", "standard,none"},
        {"job-sheets-col", "{job-sheets=standard}"}, {"multiple-document-handling", "separate-documents-uncollated-copies"}},
       {}},
      {"booklets, labels and placement are dropped",
       {{"booklet", "on"}, {"Booklet_Signature", "4"}, {"page-label", "VOID-COPY"}, {"position", "top-left"},
        {"fill", "true"}, {"crop-to-fit", "true"}, {"media-size", "na_letter_8.5x11in"}, {"landscape", "false"}},
       {}},
      {"both sides and the reverse order in any spelling are dropped",
       {{"sides", "two-sided-long-edge"}, {"Duplex", "DuplexNoTumble"}, {"outputorder", "reverse"},
        {"OutputOrder", "Reverse"}, {"output-order", "reverse-order"}, {"page-delivery", "reverse-order"},
        {"Page_Delivery", "reverse-order"}},
       {}},
      {"what is kept keeps its order among what is dropped",
       {{"InputSlot", "Manual"}, {"fit-to-page", "true"}, {"print-color-mode", "monochrome"}, {"copies", "2"},
        {"print-quality", "5"}},
       {{"InputSlot", "Manual"}, {"print-color-mode", "monochrome"}, {"print-quality", "5"}}},
  };
  // The expected result is the engine's options followed by the kept destination options, in the
  // destination's order.
  for (const auto& c : cases) {
    JobOptions expected = ours;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(job_options(Paper{}, c.destination), expected) << c.what;
  }
  // The leaf-sized paper keeps its own media too.
  EXPECT_EQ(job_options(Paper{180, 90, false}, {{"media", "iso_a4_210x297mm"}})[0].second, "Custom.180x90mm");
}

// The older form of a tray in the media list: the tray or type goes on with the engine's own
// size before it, which the filters read as the size; the list's own sizes never do.
TEST(JobOptions, ATrayInTheMediaListFollowsTheEnginesSize) {
  // Each destination media entry that names_a_size recognises (A4, Letter, Legal, EnvDL, PWG or
  // Custom names) is dropped. Empty entries from ",," or a trailing comma are skipped. The rest is
  // appended with a comma after the engine's media: "A4,,Tray2," gives "iso_a4_210x297mm,Tray2".
  struct Case {
    Paper paper;
    const char* destination_media;
    const char* media;
  } cases[] = {
      {Paper{}, "A4,MultiTray", "iso_a4_210x297mm,MultiTray"},
      {Paper{}, "MultiTray", "iso_a4_210x297mm,MultiTray"},
      {Paper{}, "Letter,Manual,Cardstock", "iso_a4_210x297mm,Manual,Cardstock"},
      {Paper{}, "Upper,na_letter_8.5x11in,Custom.100x200mm,Legal,EnvDL", "iso_a4_210x297mm,Upper"},
      {Paper{}, "A4,,Tray2,", "iso_a4_210x297mm,Tray2"},
      {Paper{}, "Letter", "iso_a4_210x297mm"},
      {Paper{180, 90, false}, "A4,MultiTray", "Custom.180x90mm,MultiTray"},
  };
  for (const auto& c : cases) {
    // "Media" is capitalised on purpose. option_key lowers it, so it is both mined for trays and
    // dropped as a page option.
    const JobOptions options = job_options(c.paper, {{"Media", c.destination_media}});
    // A count of exactly one shows that the destination's own media option was dropped rather than
    // appended beside the engine's.
    const auto media = std::count_if(options.begin(), options.end(), [](const auto& o) { return o.first == "media"; });
    EXPECT_EQ(media, 1) << c.destination_media;
    EXPECT_EQ(options.front(), (std::pair<std::string, std::string>{"media", c.media})) << c.destination_media;
  }
}

// Only the first slash splits. A trailing slash gives an empty instance rather than none, and
// "q/a/b" keeps "a/b" as the instance.
TEST(SplitDestination, SeparatesAnInstanceFromItsQueue) {
  struct Case {
    const char* name;
    Destination destination;
  };
  const Case table[] = {
      {"Office_Laser", {"Office_Laser", std::nullopt}},
      {"Office_Laser/duplex", {"Office_Laser", "duplex"}},
      {"Office_Laser/", {"Office_Laser", ""}},
      {"q/a/b", {"q", "a/b"}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split_destination(c.name), c.destination);
  }
}

// The argument after -print-to is taken verbatim, so in the second row "-silent" is the printer
// name and the next "-silent" is the option. Without -print-settings the request keeps the default
// A4 Paper. A lone argument is view mode.
TEST(ParseEngineArgs, ReadsEachCommandLine) {
  const std::string a4 = "paper=A4,portrait,noscale";
  struct Case {
    std::vector<std::string> args;
    EngineRequest request;
  };
  const Case table[] = {
      {{"-print-to", "Office Laser", "-silent", "-print-settings", a4, "/tmp/v/cheque_job_1.pdf"},
       {Mode::print_named, "Office Laser", Paper{}, "/tmp/v/cheque_job_1.pdf"}},
      {{"-print-to", "-silent", "-silent", "-print-settings", a4, "/p.pdf"},  // a name that looks like an option
       {Mode::print_named, "-silent", Paper{}, "/p.pdf"}},
      {{"-print-to", "HP \"A\" \\ B", "/p.pdf"}, {Mode::print_named, "HP \"A\" \\ B", Paper{}, "/p.pdf"}},
      {{"-print-to-default", "-silent", "-print-settings", "paper=180mm x 90mm,noscale", "/a b/c.pdf"},
       {Mode::print_default, "", Paper{180, 90, false}, "/a b/c.pdf"}},
      {{"-print-dialog", "-print-settings", a4, "/p.pdf"}, {Mode::dialog, "", Paper{}, "/p.pdf"}},
      {{"-print-dialog", "/p.pdf"}, {Mode::dialog, "", Paper{}, "/p.pdf"}},
      {{"/tmp/v/cheque_preview_1.pdf"}, {Mode::view, "", Paper{}, "/tmp/v/cheque_preview_1.pdf"}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto parsed = parse_engine_args(c.args);
    // ASSERT stops the row before std::get<EngineRequest> can throw on a UsageError, and it prints
    // that error's message.
    ASSERT_TRUE(std::holds_alternative<EngineRequest>(parsed)) << std::get<UsageError>(parsed).message;
    EXPECT_EQ(std::get<EngineRequest>(parsed), c.request);
  }
}

// {"-print-to"} and {"-print-dialog"} have size one, so they are refused as unknown options before
// args[1] is read. {"-print-to","P"} leaves i past last, so there is no PDF. A second
// -print-settings and -silent after -print-dialog fall through to "unexpected argument". An empty
// last argument is refused as no PDF.
TEST(ParseEngineArgs, RefusesWhatItDoesNotSpeak) {
  const std::vector<std::vector<std::string>> table = {
      {},
      {""},
      {"-print-dialog"},
      {"-print-to"},
      {"-print-to", "P"},
      {"-print-to", "", "/p.pdf"},
      {"-print-to-default", "-silent", "-print-settings", "paper=letter", "/p.pdf"},
      {"-print-to-default", "-print-settings", "paper=A4", "-print-settings", "paper=A4", "/p.pdf"},
      {"-print-to-default", "-copies", "2", "/p.pdf"},
      {"-print-dialog", "-silent", "/p.pdf"},
      {"-print-to-default", "/p.pdf", "/q.pdf"},
      {"-print-to-default", ""},
      {"-view", "/p.pdf"},
      {"/p.pdf", "-silent"},
  };
  for (const auto& args : table) {
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse_engine_args(args)));
  }
}

}  // namespace
}  // namespace vantrel::engine
