#include "runtime/text/number_text.h"

#include <gtest/gtest.h>

#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(StrToIntTest, ReadsDecimalAndHexadecimalTexts) {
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
  for (const char* text : {"", " ", "-", "$", "0x", "x", "12 ", "1.5", "2147483648", "-2147483649",
                           "$100000000", "$FG", "0x-1", "--1", "1e3"}) {
    EXPECT_EQ(test::MessageOf([&] { StrToInt(text); }),
              std::string("'") + text + "' is not a valid integer value")
        << text;
  }
}

TEST(StrToIntTest, LeavesTheScriptReaderWithItsOwnPrefix) {
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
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

}  // namespace
}  // namespace tav
