/*
 * Checks the conversions between numbers and text: the 32-bit and 64-bit integer readers and
 * FloatToStr. Each test walks a table. Texts the readers refuse are checked by the message of the
 * exception, which quotes the text unchanged.
 */
#include "runtime/text/number_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(StrToIntTest, ReadsDecimalAndHexadecimalTexts) {
  // Hexadecimal digits fill the 32-bit pattern, so "$FFFFFFFF" is -1 and "$80000000" the smallest
  // value, while decimal texts must stay in the signed range. That smallest value is written as a
  // subtraction because 2147483648 does not fit an int.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"  -42", -42},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"x1f", 31},
      {"X1F", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"-$10", -16},
      {"$000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToIntTest, RefusesTextsThatAreNoIntegerOf32Bits) {
  // Leading spaces are accepted but trailing ones are not, hence "12 " here. "$100000000" needs 33
  // bits, whereas leading zeros, as in "$000000001", do no harm.
  for (const char* text : {"", " ", "-", "$", "0x", "x", "12 ", "1.5", "2147483648", "-2147483649",
                           "$100000000", "$FG", "0x-1", "--1", "1e3"}) {
    EXPECT_EQ(test::MessageOf([&] { StrToInt(text); }),
              std::string("'") + text + "' is not a valid integer value")
        << text;
  }
}

TEST(StrToIntTest, LeavesTheScriptReaderWithItsOwnPrefix) {
  // Eight digits leave the upper half of 64 bits zero, so the value stays positive; sixteen fill
  // the sign bit too and give -1.
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // This reader takes "$" but not "0x"; StrToInt64AnyPrefix is the one that takes both.
  EXPECT_EQ(test::MessageOf([] { StrToInt64("0x10"); }), "'0x10' is not a valid integer value");
}

TEST(StrToIntTest, The64BitSiblingTakesTheSamePrefixes) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"4294967296", 4294967296}, {"$FFFFFFFF", 4294967295}, {" -x10", -16},
      {"0XFFFFFFFFFFFFFFFF", -1},  {"X7f", 127},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt64AnyPrefix(c.text), c.value) << c.text;
  for (const char* text : {"0x", "9223372036854775808", "$10000000000000000", "12a"}) {
    EXPECT_EQ(test::MessageOf([&] { StrToInt64AnyPrefix(text); }),
              std::string("'") + text + "' is not a valid integer value")
        << text;
  }
}

TEST(FloatToStrTest, WritesFifteenSignificantDigitsWithoutTrailingZeros) {
  // Fixed notation ends where 15 digits no longer reach the point: 1e14 is written out, 1e15 is
  // not. On the small side 0.00001 is still fixed and 0.000009 becomes "9E-6". Rounding to 15
  // digits comes first, so 99999.99999999999 is "100000".
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {100.0, "100"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {-123456789012345678.0, "-1.23456789012346E17"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {0.0001, "0.0001"},
      {-0.00012, "-0.00012"},
      {0.00001, "0.00001"},
      {0.000009, "9E-6"},
      {3.937007874015748E-5, "0.0000393700787401575"},
      {3.937007874015748E-6, "3.93700787401575E-6"},
      {1e-300, "1E-300"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {0.9999999999999999, "1"},
      {99999.99999999999, "100000"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace tav
