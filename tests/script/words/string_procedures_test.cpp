/*
 * Checks the string words on their normal results, at the edges of their ranges and on operands of
 * the wrong kind. The reading words cut a range down to what the string holds, whereas putsubstr
 * rejects a text that does not fit. Since putsubstr changes the string object itself, its cases
 * use a defined string and name it again to see the change.
 */
#include <gtest/gtest.h>

#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::Caught;
using test::ExpectWordCases;

// A negative start counts as 0 without shortening the length, so "-2 3" gives 'abc'. The largest
// 64-bit integer as start or length must not overflow when the two are added. search pushes the
// text before the first match, the match, the rest and #1, or a lone #0; an empty search text
// counts as not found.
TEST(StringProceduresTest, LengthSubstringsSearchAndCase) {
  ExpectWordCases({
      {"'abc' length", "3"},
      {"'' length", "0"},
      {"5 length", "error: Invalid class typecast"},
      {"'abcdef' 2 3 getsubstr", "'cde'"},
      {"'abcdef' 4 10 getsubstr", "'ef'"},
      {"'abcdef' 10 3 getsubstr", "''"},
      {"'abcdef' -2 3 getsubstr", "'abc'"},
      {"'abcdef' 2 0 getsubstr", "''"},
      {"'abcdef' 2 -1 getsubstr", "''"},
      {"'abcdef' 9223372036854775807 1 getsubstr", "''"},
      {"'abcdef' 1 9223372036854775807 getsubstr", "'bcdef'"},
      {"'abcabc' 'ca' search", "'ab' 'ca' 'bc' #1"},
      {"'abc' 'abc' search", "'' 'abc' '' #1"},
      {"'abc' 'x' search", "#0"},
      {"'abc' 'B' search", "#0"},
      {"'abc' '' search", "#0"},
      {"'abc' /b search", "error: Invalid class typecast"},
      {"'az-AZ {}' uppercase", "'AZ-AZ {}'"},
  });
}

// Index plus text length may reach the string length but not pass it: 2 + 2 = 4 fits into 'abcd',
// 3 + 2 = 5 does not, and an empty text fits even at 4. The tryexcept row shows that a rejected
// call leaves the string untouched.
TEST(StringProceduresTest, PutsubstrChangesTheStringObjectWithinItsLength) {
  ExpectWordCases(
      {
          {"text 1 'XY' putsubstr", "'aXYd'"},
          {"text 1 'XY' putsubstr pop text", "'aXYd'"},
          {"text 2 'XY' putsubstr", "'abXY'"},
          {"text 4 '' putsubstr", "'abcd'"},
          {"text 3 'XY' putsubstr",
           "error: putsubstr: a text of length 2 at index 3 lies outside the string of length 4"},
          {"text -1 'X' putsubstr",
           "error: putsubstr: a text of length 1 at index -1 lies outside the string of length 4"},
          {"text 9223372036854775807 'X' putsubstr",
           "error: putsubstr: a text of length 1 at index 9223372036854775807 lies outside the "
           "string of length 4"},
          {"[B text 3 'XY' putsubstr ] [B pop ] tryexcept text", "'abcd'"},
      },
      {{"text", "'abcd'"}});
  EXPECT_EQ(Caught("'ab' 2 'c' putsubstr"),
            "'putsubstr: a text of length 1 at index 2 lies outside the string of length 2'");
}

// Only the first character of the pad text is used, so 'xy' gives 'xx7'. A string that is already
// long enough is returned whole and not cut. padr reports an empty pad text under the name "pad"
// too.
TEST(StringProceduresTest, PadFillsUpToTheLength) {
  ExpectWordCases({
      {"'7' 3 '0' pad", "'007'"},
      {"'7' 3 '0' padr", "'700'"},
      {"'7' 3 'xy' pad", "'xx7'"},
      {"'12345' 3 '0' pad", "'12345'"},
      {"'12345' 3 '0' padr", "'12345'"},
      {"'7' -1 '0' pad", "'7'"},
      {"'' 2 '-' padr", "'--'"},
      {"'7' 3 '' pad", "error: pad: the pad text is empty"},
      {"'7' 3 '' padr", "error: pad: the pad text is empty"},
  });
}

}  // namespace
}  // namespace tav
