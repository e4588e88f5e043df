/*
 * Checks the two jobs of the parameter manager: finding a parameter class by its type word, and
 * holding the view layout read from the settings. The first test uses a bare manager, the layout
 * tests decode small settings texts, and the last one builds real nodes through the device
 * fixture. Errors are compared by their full text, so a changed message breaks these tests.
 */
#include "data/parameters/parameter_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "data/parameters/register_parameter_classes.h"
#include "data/parameters/types/integer_parameter.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(ParameterManagerTest, ATypeWordIsRegisteredOnce) {
  TParameterManager manager;
  RegisterParameterClasses(manager);
  for (const char* word :
       {"UInt8", "SInt8", "UInt16", "SInt16", "UInt32", "SInt32", "uint16", "EnumDir32",
        "EnumDir16", "EnumDir8", "EnumChild32", "EnumChild16", "EnumChild8", "RadioDir32",
        "RadioDir16", "RadioDirBit", "RadioChild32", "RadioChild", "RadioChildBit", "Directory",
        "Bool", "String", "ClassDir", "CapDir"}) {
    EXPECT_TRUE(manager.ParameterClassExists(word)) << word;
  }
  // An unknown word can be asked about without an error, while fetching its class raises one, as
  // checked below.
  EXPECT_FALSE(manager.ParameterClassExists("Foo"));
  EXPECT_EQ(test::MessageOf([&] {
              manager.RegisterParameterClass(ParameterClassOf<TUInt16Parameter>(), "UInt16");
            }),
            "TParameterManager.RegisterParameterClass: parameter class with name UInt16 already "
            "registered");
  EXPECT_EQ(test::MessageOf([&] { manager.GetParameterClass("Foo"); }),
            "TParameterManager.GetParameterClass: parameter class with name Foo doesn't exist");
}

class ParameterManagerLayoutTest : public testing::Test {
 protected:
  // The returned reference points into settings_, which keeps the decoded object alive. The next
  // call replaces that object, so use a result before asking for another.
  const TSLDictionary& Settings(const std::string& text) {
    settings_ = storage_.Decode(text);
    return As<TSLDictionary>(settings_.Get());
  }

  test::TDataStorage storage_;
  TRef<TSLObject> settings_;
  TParameterManager manager_;
};

TEST_F(ParameterManagerLayoutTest, TheViewLayoutComesFromTheSettings) {
  EXPECT_FALSE(manager_.ShowDetails);
  // There are eleven columns, 0 to 10, and each is 50 wide until settings say otherwise.
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(manager_.GetColumnWidth(i), 50);
  // Settings without a DisplayInfo entry are accepted and leave the defaults in place.
  manager_.LoadDisplayInfo(Settings("[D /Other 1]"));
  EXPECT_EQ(manager_.GetColumnWidth(0), 50);

  // Widths go to columns by position: the two entries set columns 0 and 1, and column 2 keeps its
  // 50.
  manager_.LoadDisplayInfo(Settings(
      "[D /DisplayInfo [D /ShowDetails #1 /WidthsArray [A [D /Width 120] [D /Width 80]]]]"));
  EXPECT_TRUE(manager_.ShowDetails);
  EXPECT_EQ(manager_.GetColumnWidth(0), 120);
  EXPECT_EQ(manager_.GetColumnWidth(1), 80);
  EXPECT_EQ(manager_.GetColumnWidth(2), 50);
  EXPECT_EQ(test::MessageOf([&] { manager_.GetColumnWidth(11); }),
            "TParameterManager.GetColumnWidth: index 11 out of range");
  EXPECT_EQ(test::MessageOf([&] { manager_.GetColumnWidth(-1); }),
            "TParameterManager.GetColumnWidth: index -1 out of range");
}

TEST_F(ParameterManagerLayoutTest, WidthsBeyondTheElevenColumnsAreIgnored) {
  std::string widths;
  // The entries hold 1 to 14. Columns 0 to 10 take 1 to 11, and the last three entries must be
  // dropped without an error.
  for (int32_t i = 0; i < 14; ++i) widths += "[D /Width " + std::to_string(i + 1) + "] ";
  manager_.LoadDisplayInfo(
      Settings("[D /DisplayInfo [D /ShowDetails #0 /WidthsArray [A " + widths + "]]]"));
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(manager_.GetColumnWidth(i), i + 1);
}

// DisplayInfo itself may be missing, but once it is there it must hold ShowDetails.
TEST_F(ParameterManagerLayoutTest, ABadDisplayInfoRaises) {
  EXPECT_EQ(test::MessageOf([&] {
              manager_.LoadDisplayInfo(Settings("[D /DisplayInfo [D /WidthsArray [A]]]"));
            }),
            "TSLDictionary error: no object named ShowDetails");
}

class ParameterClassesTest : public test::ParameterFixture {};

TEST_F(ParameterClassesTest, EachRegisteredClassMakesANodeOfItsWord) {
  // The nodes share one service, which refuses a UPID already taken, so each gets the next number.
  int32_t upid = 1;
  for (const char* word : {"UInt8", "SInt8", "UInt16", "SInt16", "UInt32", "SInt32"}) {
    // The limits 0 and 1 fit even the 8-bit types, so one set of fields serves all six words.
    TParameter& node = Add(word, "/UPID " + std::to_string(upid++) +
                                     " /Level 1 /Caption 'X' /Permission 15 /AddrUsage 15 "
                                     "/UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 /MaxValue 1");
    EXPECT_EQ(node.TypeName(), word);
  }
}

}  // namespace
}  // namespace tav
