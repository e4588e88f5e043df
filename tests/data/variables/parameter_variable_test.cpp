/*
 * Turns parameters of a loaded module into variables in a user's section and checks what carries
 * over, such as type, key, limits, default, unit and help text. The constructor loads the module
 * and sets its parameters to their defaults, then a test picks one by UPID through AddParameter.
 * Permission bits can be lost on the way, and a directory yields no variable.
 */
#include <gtest/gtest.h>

#include "data/parameters/parameter.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/string_var_item.h"
#include "tests/data/variables/variable_fixture.h"

namespace tav {
namespace {

// A tree of a directory and the parameters the variable windows put into a user's section.
const char kModule[] = R"([D /Units [A [D /UUID 1 /UnitName 'Position'
    /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6 /MetricCaption 'mm' /MetricOffset 0.0
    /MetricScale 0.001 /ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.9E-5]]
  /ParameterArray [A
    [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '']
      [A 200 200 1 'Motion' 63 0 '']]
    [R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0 /AdditionalFunction ''
        /HelpTextDict [D]]
      [A 1234 1234 2 'Speed' 63 15 '' 1 1000 10 60000 '' [D /English 'How fast.']]]
    [R @UInt16 [A 1235 1235 2 'Speed RAM' 63 271 '' 1 1000 10 60000 '' [D]]]
    [R [D:RadioDir32 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue 0]
      [A 1300 1300 2 'Mode' 15 15 '' 0]]
    [R [D:String /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue '' /MaxSize 0]
      [A 1400 1400 2 'Label' 15 15 '' 'none' 6]]
    [R [D:Bool /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /SetVFlag [A] /DefValue 0 /HelpTextDict [D]]
      [A 1500 1500 2 'Enabled' 15 15 '' [A] 0 [D]]]
  ]])";

// In the module text an R entry pairs a template with an array of values in the order of the
// template's keys, and @UInt16 uses the earlier template again. For Speed, 1 1000 10 60000 thus
// fill UUID, DefValue, MinValue and MaxValue.
class ParameterVariableTest : public test::VariableFixture {
 protected:
  ParameterVariableTest() {
    Parameters().LoadModule("Motion_T1_V1", As<TSLDictionary>(storage_.Decode(kModule).Get()));
    Parameters().IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
  }
  TVarItem* AddParameter(int32_t upid) {
    TParameter* parameter = Parameters().GetParameter(upid);
    EXPECT_NE(parameter, nullptr) << upid;
    // Null has two causes here; the check above turns a missing parameter into a test failure, so
    // without one null means that the parameter gets no variable.
    return parameter ? mine_.AddParameterVariable(*parameter, vkDevice) : nullptr;
  }

  TDirItem& mine_ = Service().CreateDir("Mine", "Mine", vkUserDefined, 3);
};

TEST_F(ParameterVariableTest, AnIntegerParameterBecomesAVariableOfItsType) {
  TVarItem* speed = AddParameter(1234);
  ASSERT_NE(speed, nullptr);
  // 04D2h is the UPID 1234 in hex.
  EXPECT_EQ(speed->Name(), "Speed_(04D2h)");
  EXPECT_EQ(speed->GetKey(), "1234");
  EXPECT_EQ(speed->VarType(), "UInt16");
  EXPECT_EQ(speed->Properties().Title, "UInt16 Variable");
  // The parameter's 63 is 3Fh; with AddrUsage 000Fh the bits 2Ah are dropped and 15h is left.
  EXPECT_EQ(speed->Permission(), 0x15);  // without the write bits
  EXPECT_EQ(speed->AddrUsage(), 0x000F);
  EXPECT_EQ(speed->DeviceUPID(), 1234);
  EXPECT_EQ(speed->UUID(), 1);
  EXPECT_EQ(speed->MinValue(), 10);
  EXPECT_EQ(speed->MaxValue(), 60000);
  EXPECT_EQ(speed->DefValue(), 1000);
  // Unit 1 has a caption for each of three systems; mm is the metric one.
  EXPECT_EQ(speed->GetUnitText(), "mm");
  EXPECT_EQ(speed->Properties().GetInfoText("English"), "How fast.");
  EXPECT_EQ(mine_.GetVarCount(), 1);

  TVarItem* ram = AddParameter(1235);
  ASSERT_NE(ram, nullptr);
  EXPECT_EQ(ram->Permission(), 0x3F);  // AddrUsage 0x010F keeps them
}

TEST_F(ParameterVariableTest, OtherParametersTakeTheirOwnOrNoVariable) {
  TVarItem* mode = AddParameter(1300);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->VarType(), "UInt32");
  EXPECT_EQ(mode->DisplayMode(), "DEC");
  EXPECT_EQ(mode->GetDataSize(), 4);

  // dynamic_cast passes a null on, so the next check covers a missing variable as well as one of
  // another class.
  auto* label = dynamic_cast<TStringVarItem*>(AddParameter(1400));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->MaxSize(), 6);

  TVarItem* enabled = AddParameter(1500);
  ASSERT_NE(enabled, nullptr);
  EXPECT_EQ(enabled->Properties().Title, "Boolean Variable");

  EXPECT_EQ(AddParameter(200), nullptr);  // a directory
  EXPECT_EQ(mine_.GetVarCount(), 3);
}

}  // namespace
}  // namespace tav
