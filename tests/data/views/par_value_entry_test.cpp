/*
 * Checks how ReadParValueEntry turns the text typed for a parameter into either a text to write or
 * a refusal. Each case builds a node in the fixture, gives it its default as value, passes the
 * typed text in and looks at the returned entry. An accepted entry is judged by WriteText, a
 * refused one by its Message and by EditText, the text offered instead of the typed one. Integer
 * nodes run through a table of types, display modes and limits; a string and a bool node share a
 * second test.
 */
#include "data/views/par_value_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "data/parameters/types/bool_parameter.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/string_parameter.h"
#include "tests/data/parameters/parameter_fixture.h"

namespace tav {
namespace {

class ParValueEntryTest : public test::ParameterFixture {
 protected:
  // An integer node of unit 1 (mm at scale 0.001 in Metric), shown in mode, holding its default.
  TParameter& Integer(const std::string& type_word, const std::string& mode,
                      const std::string& limits) {
    // The cast is to a reference, so a type word that makes another kind of node throws
    // std::bad_cast instead of testing the wrong kind.
    auto& node = dynamic_cast<TGenericIntParameter&>(
        Add(type_word, "/UPID " + std::to_string(next_upid_++) +
                           " /Level 1 /Caption 'Value' /Permission 127 /AddrUsage 15 "
                           "/UseVFlag '' /UUID 1 /DisplayMode '" +
                           mode + "' " + limits));
    // Refusals rely on this value: raw 12500 comes back as 12.5 mm, 12500 or 30D4h, depending on
    // the mode.
    node.SetDefault(usSI);
    return node;
  }

  // Counts up so that the nodes one table adds to the same fixture have different UPIDs.
  int32_t next_upid_ = 1234;
};

TEST_F(ParValueEntryTest, TheEditTextBecomesTheTextToWriteOrARefusal) {
  // These limits are raw values. At scale 0.001 they read 0.01 mm to 60 mm, so 70 mm (raw 70000)
  // is too big and 0.001 (raw 1) too small. A value past a limit gets that limit as edit text; a
  // wrong unit or a malformed number gets the node's current value.
  const char* const kSpeed = "/DefValue 12500 /MinValue 10 /MaxValue 60000";
  // HEX digits are a bit pattern of the type's width: FF in an SInt8 is -1, which passes a minimum
  // of -128 but not one of 0, and FFFFFFF6 in an SInt32 is -10, exactly its minimum. Digits beyond
  // the width are refused before any limit is named: 10000h needs 17 bits, too many for a UInt16.
  const struct {
    const char* type;
    const char* mode;
    const char* limits;
    const char* text;
    const char* write;    // nullptr when refused
    const char* message;  // when refused
    const char* edit;     // when refused
  } cases[] = {
      {"UInt16", "SCALED", kSpeed, "4.66 mm", "4.66", "", ""},
      {"UInt16", "SCALED", kSpeed, "4.66mm", "4.66", "", ""},
      {"UInt16", "SCALED", kSpeed, " \t4.66", "4.66", "", ""},
      {"UInt16", "SCALED", kSpeed, "4.66 m", nullptr,
       "Wrong Unit! Unit 'mm' expected, but 'm' found!", "12.5 mm"},
      {"UInt16", "SCALED", kSpeed, "4.66 MM", nullptr,
       "Wrong Unit! Unit 'mm' expected, but 'MM' found!", "12.5 mm"},
      {"UInt16", "SCALED", kSpeed, "70 mm", nullptr, "Value is too big. The maximum is 60 mm",
       "60 mm"},
      {"UInt16", "SCALED", kSpeed, "0.001", nullptr, "Value is too small. The minimum is 0.01 mm",
       "0.01 mm"},
      {"UInt16", "SCALED", kSpeed, "4..6", nullptr, "'4..6' is not a valid floating point value",
       "12.5 mm"},
      {"UInt16", "DEC", kSpeed, "4660", "4660", "", ""},
      {"UInt16", "DEC", kSpeed, "12a", nullptr, "'12a' is not a valid integer value", "12500"},
      {"UInt16", "HEX", kSpeed, "12h", "$0012", "", ""},
      {"UInt16", "HEX", kSpeed, "12H", "$0012", "", ""},
      {"UInt16", "HEX", kSpeed, "$12", "$0012", "", ""},
      {"UInt16", "HEX", kSpeed, " 12 ", "$0012", "", ""},
      {"UInt16", "HEX", kSpeed, "", nullptr, "Invalid Hexadecimal Value!", "30D4h"},
      {"UInt16", "HEX", kSpeed, "10000", nullptr, "Value out of 16 bit integer range!", "30D4h"},
      {"UInt8", "HEX", "/DefValue 0 /MinValue 0 /MaxValue 255", "100", nullptr,
       "Value out of 8 bit integer range!", "00h"},
      {"UInt8", "HEX", "/DefValue 0 /MinValue 0 /MaxValue 255", "FF", "$FF", "", ""},
      {"SInt8", "HEX", "/DefValue 0 /MinValue -128 /MaxValue 127", "FF", "$FF", "", ""},
      {"SInt8", "HEX", "/DefValue 0 /MinValue 0 /MaxValue 127", "FF", nullptr,
       "Value is too small. The minimum is 00h", "00h"},
      {"UInt32", "HEX", "/DefValue 0 /MinValue 0 /MaxValue 4294967295", "100000000", nullptr,
       "Value out of 32 bit integer range!", "00000000h"},
      {"SInt32", "HEX", "/DefValue 0 /MinValue -10 /MaxValue 10", "FFFFFFF6", "$FFFFFFF6", "",
       ""},
      {"UInt16", "BIN", kSpeed, "1000001", "1000001", "", ""},
  };
  for (const auto& c : cases) {
    TParameter& node = Integer(c.type, c.mode, c.limits);
    const TParValueEntry entry = ReadParValueEntry(node, c.text, usMetric);
    // The cases share one test, so the label tells which row failed.
    const std::string label = std::string(c.type) + " " + c.mode + " \"" + c.text + "\"";
    EXPECT_EQ(entry.Accepted, c.write != nullptr) << label;
    if (c.write) {
      EXPECT_EQ(entry.WriteText, c.write) << label;
    } else {
      EXPECT_EQ(entry.Message, c.message) << label;
      EXPECT_EQ(entry.EditText, c.edit) << label;
    }
  }
}

TEST_F(ParValueEntryTest, AStringTakesAtMostItsSizeAndOtherKindsWriteNoText) {
  auto& name = Add<TStringParameter>(
      "/UPID 1000 /Level 1 /Caption 'Name' /Permission 127 /AddrUsage 15 /UseVFlag '' "
      "/DefValue 'Drive' /MaxSize 8");
  name.SetDefault(usSI);
  // Eight characters fill /MaxSize 8 exactly. A ninth refuses the whole text instead of cutting
  // it, and the edit text goes back to the current value.
  EXPECT_EQ(ReadParValueEntry(name, "12345678", usMetric).WriteText, "12345678");
  const TParValueEntry long_text = ReadParValueEntry(name, "123456789", usMetric);
  EXPECT_FALSE(long_text.Accepted);
  EXPECT_EQ(long_text.Message, "Maximal string length exceeded!");
  EXPECT_EQ(long_text.EditText, "Drive");

  auto& on = Add<TBoolParameter>(
      "/UPID 1001 /Level 1 /Caption 'On' /Permission 127 /AddrUsage 15 /UseVFlag '' /SetVFlag [A] "
      "/DefValue 1");
  // The text plays no part for a bool: even a word that is no truth value is accepted, with
  // nothing to write.
  const TParValueEntry toggle = ReadParValueEntry(on, "whatever", usMetric);
  EXPECT_TRUE(toggle.Accepted);
  EXPECT_EQ(toggle.WriteText, "");
}

}  // namespace
}  // namespace tav
