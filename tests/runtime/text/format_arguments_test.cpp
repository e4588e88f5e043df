/*
 * Runs FormatWithArguments over a table of patterns and argument lists and compares each result
 * with a written text. One test body serves both outcomes: a case either states the text to expect
 * or, through its marker, demands an Exception whose message quotes the pattern. A separate test
 * measures a result too long to write into the table.
 */
#include "runtime/text/format_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"

namespace tav {
namespace {

struct FormatCase {
  std::string pattern;
  std::vector<TFormatArgument> arguments;
  std::string expected;  // "!" for the error
};

class FormatArgumentsTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatArgumentsTest, FormatsOrRefuses) {
  const FormatCase& c = GetParam();
  if (c.expected != "!") {
    EXPECT_EQ(FormatWithArguments(c.pattern, c.arguments), c.expected);
    return;
  }
  try {
    FormatWithArguments(c.pattern, c.arguments);
    // Reached only when the call returned; without it a pattern that is wrongly accepted would
    // pass unnoticed.
    ADD_FAILURE() << c.pattern;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Format '" + c.pattern + "' invalid or incompatible with argument");
  }
}

using A = std::vector<TFormatArgument>;
// An explicit index also moves the position for the placeholders after it: in "%1:s %0:s %s" the
// last one follows index 0 and so takes argument 1, "b". The value 2.25 is exact in binary, and
// "%.1f" gives 2.2 for this tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatArgumentsTest,
    testing::Values(
        FormatCase{"Please update %s available from %s.", A{"Revuzaviz", "www.x.org"},
                   "Please update Revuzaviz available from www.x.org."},
        FormatCase{"no placeholder", A{"unused"}, "no placeholder"},
        FormatCase{"100%% %d", A{int64_t{-42}}, "100% -42"},
        FormatCase{"[%5d|%-5d|%.4d|%x|%.4X|%u]",
                   A{int64_t{7}, int64_t{7}, int64_t{7}, int64_t{255}, int64_t{255}, int64_t{-1}},
                   "[    7|7    |0007|FF|00FF|18446744073709551615]"},
        FormatCase{"%1:s %0:s %s", A{"a", "b"}, "b a b"},
        FormatCase{"%.3s|%6s|%-6s|", A{"abcdef", "ab", "ab"}, "abc|    ab|ab    |"},
        FormatCase{"%f %.1f %e %g", A{1.5, 2.25, 1500.0, 0.5}, "1.50 2.2 1.50000000000000E+03 0.5"},
        FormatCase{"%s and %s", A{"one"}, "!"},          // past the arguments
        FormatCase{"%d", A{"text"}, "!"},                // another kind
        FormatCase{"%s", A{int64_t{1}}, "!"},
        FormatCase{"%f", A{int64_t{1}}, "!"},
        FormatCase{"%5:s", A{"a"}, "!"},                 // an index past the arguments
        FormatCase{"%q", A{"a"}, "!"},                   // no such type
        FormatCase{"ends with %", A{}, "!"},
        FormatCase{"%.s", A{"a"}, "!"},
        FormatCase{"%99999999s", A{"a"}, "!"},           // no field that wide
        FormatCase{"%4097d", A{int64_t{1}}, "!"}));

TEST(FormatArgumentsWidestTest, TheWidestRealFieldIsWhole) {
  const std::string text = FormatWithArguments("%.4096f", {1e308});
  // 1e308 has 309 digits before the point; with the point and 4096 decimals that makes 4406
  // characters.
  EXPECT_EQ(text.size(), 309u + 1 + 4096);
}

}  // namespace
}  // namespace tav
