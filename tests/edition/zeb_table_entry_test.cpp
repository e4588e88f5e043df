// The edition's command definitions and entry images on the test drive's units.
#include "edition/configurator/zeb_table_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "data/units/unit_manager.h"
#include "tests/edition/zeb_units_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// The definitions come from the fixture's default file: Go first, then Move to with six
// parameters, then a command without any. The entry images built here start with six bytes, of
// which the last two select the command; parameter bytes follow up to byte 38, where the name
// starts.
class ZebTableEntryTest : public test::ZebUnitsFixture {
 protected:
  // Finds a command by its shown caption and throws when there is none, so a changed definition
  // file or language text fails the test with the missing caption.
  const TZebMotionCmd& Command(const std::string& caption) const {
    for (const auto& command : definitions_) {
      if (command->GetCaption() == caption) return *command;
    }
    throw std::runtime_error("no command " + caption);
  }

  // Stays declared before entry_, which is built from it: members initialise in this order, and an
  // entry's command is a pointer to an element of this list. The base fixture has loaded the units
  // and language texts by then.
  TZebMotionCmdList definitions_ = Definitions();
  TZebTableEntry entry_{5, definitions_};
};

TEST_F(ZebTableEntryTest, TheDefinitionsHoldTheCommandsInFileOrderWithCaptionsResolved) {
  ASSERT_EQ(definitions_.size(), 3u);
  EXPECT_EQ(definitions_[1]->GetCaption(), "Move to");
  const TZebMotionCmd& move = *definitions_[1];
  ASSERT_EQ(move.ParameterCount(), 6);
  EXPECT_EQ(move.Parameter(3).GetCaption(), "ZebPar_Force");  // a key without text shows itself
  EXPECT_EQ(move.Parameter(0).ValueType(), TZebMotionCmdPar::vtSInt32);  // "sint32"
  // Limits only narrow the type's range.
  EXPECT_EQ(move.Parameter(1).LowerLimit(), 1000);
  EXPECT_EQ(move.Parameter(1).UpperLimit(), 2000000);
  // The lower limit stays at the smallest SINT16, while the upper one drops from 32767 to 1000
  // counts, which is 100 N at 0.1 N a count.
  EXPECT_EQ(move.Parameter(3).LowerLimit(), -32768);
  EXPECT_EQ(move.Parameter(3).UpperLimit(), 1000);
  EXPECT_EQ(definitions_[2]->ParameterCount(), 0);
}

struct RefusedFile {
  const char* file;
  const char* message;  // empty: no commands, no error
};

class ZebDefinitionFileTest : public test::ZebUnitsFixture,
                              public testing::WithParamInterface<RefusedFile> {};

TEST_P(ZebDefinitionFileTest, IsRefused) {
  const std::string name = std::string("edition/cmddef/") + GetParam().file;
  if (*GetParam().message == '\0') {
    EXPECT_TRUE(Definitions(name).empty());
  } else {
    EXPECT_EQ(test::MessageOf([&] { Definitions(name); }), GetParam().message);
  }
}

// The first four files throw a message with the parameter's index and the command's name; the last
// four give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Files, ZebDefinitionFileTest,
    testing::Values(
        RefusedFile{"BadType.stx",
                    "Invalid Data Type of Parameter with Index 1 of Zeb Motion Command Go"},
        RefusedFile{"BadUnit.stx",
                    "Invalid Unit of Parameter with Index 0 of Zeb Motion Command Go"},
        RefusedFile{"BadOffset32.stx",
                    "Invalid Byte Offset of Parameter with Index 0 of Zeb Motion Command Go"},
        RefusedFile{"BadOffset16.stx",
                    "Invalid Byte Offset of Parameter with Index 0 of Zeb Motion Command Go"},
        RefusedFile{"OtherType.stx", ""}, RefusedFile{"OtherVersion.stx", ""},
        RefusedFile{"NoList.stx", ""}, RefusedFile{"NotADictionary.stx", ""}));

// An undefined entry saves as an empty image, not as a block of zeros.
TEST_F(ZebTableEntryTest, ANewEntryIsUndefinedAndModified) {
  EXPECT_FALSE(entry_.IsDefined());
  EXPECT_TRUE(entry_.Modified());
  EXPECT_EQ(entry_.SaveToImage(), "");
}

struct ImageCase {
  const char* name;
  size_t size;
};

class ZebImageSizeTest : public test::ZebUnitsFixture,
                         public testing::WithParamInterface<ImageCase> {};

// The name is followed by a zero and the image is padded to an even size: "Go" needs 38 + 2 + 1 =
// 41 bytes and gives 42, "Top" needs exactly 42. Sixteen characters get no zero, 38 + 16 = 54, and
// must still read back whole.
TEST_P(ZebImageSizeTest, TheNameEndsTheImage) {
  const TZebMotionCmdList definitions = Definitions();
  TZebTableEntry entry(1, definitions);
  entry.SetCommand(definitions[2].get());
  entry.SetName(GetParam().name);
  const std::string image = entry.SaveToImage();
  EXPECT_EQ(image.size(), GetParam().size);
  TZebTableEntry copy(2, definitions);
  copy.LoadFromImage(image);
  EXPECT_EQ(copy.Name(), GetParam().name);
  EXPECT_EQ(copy.Command(), definitions[2].get());
}

INSTANTIATE_TEST_SUITE_P(Names, ZebImageSizeTest,
                         testing::Values(ImageCase{"", 40}, ImageCase{"Go", 42},
                                         ImageCase{"Up", 42}, ImageCase{"Top", 42},
                                         ImageCase{"Fifteen chars ab", 54},
                                         ImageCase{"Fifteen chars a", 54}));

TEST_F(ZebTableEntryTest, GoEncodesAsTheDriveReadsIt) {
  // The lengths are given because the pieces hold zero bytes, at which a plain C string would end.
  entry_.LoadFromImage(std::string("\x01\xA7\x05\x00\x20\x3C", 6) + std::string(32, '\0') + "Go" +
                       std::string(2, '\0'));
  ASSERT_EQ(entry_.Command(), &Command("Go"));
  // -0.000001 m is -1 count of 1 um, stored in 32 bits as FF FF FF FF from byte 6 on.
  ASSERT_TRUE(entry_.SetParameterText(0, "-0.000001"));
  EXPECT_EQ(test::Hex(entry_.SaveToImage()),
            "01 A7 05 00 20 3C FF FF FF FF " + test::Hex(std::string(28, '\0')) + " 47 6F 00 00");
}

TEST_F(ZebTableEntryTest, EveryTypeComesBackFromTheImage) {
  entry_.SetCommand(&Command("Move to"));
  entry_.SetName("Move");
  const char* texts[] = {"-0.25", "1.5", "0.5", "-3276.8", "65.535", "-0.002"};
  // The values reach into the types' ranges: -0.25 m is -250000 counts, 0.5 is 50000 counts of
  // acceleration, too many for a signed 16-bit field, and -3276.8 N is -32768, the smallest
  // SINT16.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(entry_.SetParameterText(i, texts[i])) << i;
  TZebTableEntry copy(6, definitions_);
  copy.LoadFromImage(entry_.SaveToImage());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.GetParameterText(i), texts[i]) << i;
  EXPECT_EQ(copy.GetParameterCellText(3), "ZebPar_Force: -3276.8 N");
  EXPECT_EQ(copy.GetParameterText(6), "");
}

TEST_F(ZebTableEntryTest, SixteenBitValuesAreSignedOnlyForSInt16) {
  std::string image = std::string("\x01\xA7\x00\x00\x10\x01", 6) + std::string(48, '\0');
  // Parameter offsets count from byte 4 of the image, so offset 10 is byte 14. Both fields get
  // 0x8000, low byte first: 32768 unsigned and -32768 signed.
  image[10 + 4] = '\x00';
  image[11 + 4] = '\x80';  // acceleration, UINT16 at 10
  image[12 + 4] = '\x00';
  image[13 + 4] = '\x80';  // force, SINT16 at 12
  entry_.LoadFromImage(image);
  ASSERT_TRUE(entry_.IsDefined());
  EXPECT_EQ(entry_.GetParameterText(2), "0.32768");
  EXPECT_EQ(entry_.GetParameterText(3), "-3276.8");
}

TEST_F(ZebTableEntryTest, AnImageOfNoDefinitionLeavesTheEntryUndefined) {
  // No definition has the command bytes 70 09, so the load drops the name "Lost" together with the
  // command.
  std::string image = std::string("\x01\xA7\x00\x00\x70\x09", 6) + std::string(32, '\0') + "Lost";
  entry_.LoadFromImage(image);
  EXPECT_FALSE(entry_.IsDefined());
  EXPECT_EQ(entry_.Name(), "");
}

TEST_F(ZebTableEntryTest, AnotherVersionClearsTheEntry) {
  entry_.SetCommand(&Command("Go"));
  // The mark is cleared first, so that the check below proves the load itself sets it again.
  entry_.SetModified(false);
  entry_.LoadFromImage(std::string("\x02\xA7\x00\x00\x20\x3C", 6) + std::string(34, '\0'));
  EXPECT_FALSE(entry_.IsDefined());
  EXPECT_TRUE(entry_.Modified());
}

// The image has 6 + 10 = 16 bytes: the acceleration at bytes 14 and 15 is still there, the force
// at 16 and 17 is not.
TEST_F(ZebTableEntryTest, AnImageCutInsideAParameterIsRefused) {
  EXPECT_EQ(test::MessageOf([&] {
              entry_.LoadFromImage(std::string("\x01\xA7\x00\x00\x10\x01", 6) + std::string(10, '\0'));
            }),
            "Command table entry image too short");
}

TEST_F(ZebTableEntryTest, AValueOutsideItsLimitsIsShownAndKept) {
  entry_.SetCommand(&Command("Move to"));
  entry_.SetModified(false);
  // The limits of 1000 and 2000000 counts appear in the shown unit. Each expected dialog is queued
  // before the call that opens it.
  dialogs_.ExpectMessage("Out of range: 0.001 m/s .. 2 m/s", mrOk);
  EXPECT_FALSE(entry_.SetParameterText(1, "3"));
  dialogs_.ExpectMessage("'fast' is not a valid floating point value", mrOk);
  EXPECT_FALSE(entry_.SetParameterText(1, "fast"));
  // 0.5 is the value the command brought with it when it was set; neither refused text has
  // replaced it.
  EXPECT_EQ(entry_.GetParameterText(1), "0.5");
  EXPECT_FALSE(entry_.Modified());
  EXPECT_TRUE(entry_.SetParameterText(1, "0.5"));  // the same value changes nothing
  EXPECT_FALSE(entry_.Modified());
}

TEST_F(ZebTableEntryTest, ValuesShowInTheCurrentUnitSystem) {
  entry_.SetCommand(&Command("Go"));
  ASSERT_TRUE(entry_.SetParameterText(0, "0.0125"));
  TUnitManager metric;
  metric.SetUnitSystem(usMetric);
  // Both texts are taken while the global points to the local manager, and it is cleared before
  // the checks, so it does not outlive metric. 0.0125 m is 12500 counts, or 12.5 mm.
  UnitManager = &metric;
  const std::string text = entry_.GetParameterText(0);
  const std::string cell = entry_.GetParameterCellText(0);
  UnitManager = nullptr;
  EXPECT_EQ(text, "12.5");
  EXPECT_EQ(cell, "Position: 12.5 mm");
}

}  // namespace
}  // namespace tav
