/*
 * Checks the reason texts describe_found produces for each JSON kind, that shortest_float_text
 * reads back through strtod as the very same double, and that read_optional_number_arg answers one
 * double for every spelling of a number.
 */
#include "arg_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace vantrel {
namespace {

TEST(DescribeFound, NamesEachKindOfValue) {
  struct Case {
    const char* json;
    std::string found;
  };
  // Whole values keep ".0" however large; no value is written with an exponent.
  const Case table[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"0", "integer `0`"},
      {"-42", "integer `-42`"},
      {"300.0", "floating point `300.0`"},
      {"3e2", "floating point `300.0`"},
      {"-0.0", "floating point `-0.0`"},
      {"0.1", "floating point `0.1`"},
      {"2.675", "floating point `2.675`"},
      {"1e300", "floating point `1" + std::string(300, '0') + ".0`"},
      {"1e21", "floating point `1000000000000000000000.0`"},
      {"1.5e-7", "floating point `0.00000015`"},
      {"5e-324", "floating point `0." + std::string(323, '0') + "5`"},
      {"123456789012345678901234", "floating point `123456789012345690000000.0`"},  // past 64 bits: read as float
      {R"("")", R"(string "")"},
      {R"("a\"b\\c")", R"(string "a\"b\\c")"},
      {R"("tab\there\nnew\r")", R"(string "tab\there\nnew\r")"},
      {R"("\u0001\u001f\u007f")", R"(string "\u{1}\u{1f}\u{7f}")"},
      {R"("\u0085 é ₹")", R"(string "\u{85} é ₹")"},
      {"[]", "sequence"},
      {R"({"a":1})", "map"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(describe_found(nlohmann::json::parse(c.json)), c.found);
  }
}

TEST(ShortestFloatText, ReadsBackAsTheSameValue) {
  // The largest finite double and the smallest denormal force the longest whole and fractional
  // texts.
  const double values[] = {0.1, 1.0 / 3.0, 2.675, 1e21, 1e-7, 123.456, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  for (double v : values) {
    SCOPED_TRACE(v);
    // The comparison is exact: strtod must rebuild the identical double.
    EXPECT_EQ(std::strtod(shortest_float_text(v).c_str(), nullptr), v);
  }
}

TEST(ReadOptionalNumberArg, AnyNumberFormGivesTheSameDouble) {
  // "210" is parsed as an integer and the other spellings as floats, yet all of them must give
  // 210.0.
  for (const char* text : {"210", "210.0", "2.1e2", "2100e-1"}) {
    SCOPED_TRACE(text);
    const CommandArgs args = nlohmann::json::parse(std::string(R"({"w":)") + text + "}");
    const auto r = read_optional_number_arg("print_pdf_dialog", "w", args);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value, 210.0);
  }
  // Integers are converted to the nearest double.
  const CommandArgs big = nlohmann::json::parse(R"({"w":9007199254740993})");
  // 9007199254740993 lies past the range where every integer is exactly a double; it sits halfway
  // between two doubles and rounds to the even one, 9007199254740992.
  EXPECT_EQ(read_optional_number_arg("print_pdf_dialog", "w", big).value, 9007199254740992.0);
}

}  // namespace
}  // namespace vantrel
