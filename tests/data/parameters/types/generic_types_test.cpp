/*
 * Drives the generic boolean, text and directory parameters through minimal subclasses that supply
 * storage and a type word, so what the tests see is the behaviour of the bases. The fixture
 * registers these classes, and each test then builds nodes from record texts made by Fields.
 * Boolean and text nodes are checked through their value texts and visibility flags. Directories
 * are checked through the model entry each one owns: its parent, its access bytes, and its removal
 * when the device goes or construction fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/parameters/types/generic_bool_parameter.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/visibility/visibility_flag.h"
#include "device/model/model_item.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// The least a type of each group adds to its generic base.
class TTestBool final : public TGenericBoolParameter {
 public:
  using TGenericBoolParameter::TGenericBoolParameter;
  static std::string TypeWord() { return "TestBool"; }
  bool GetBoolValue() const override { return value; }
  void SetBoolValue(bool v) override { value = v; }
  bool value = false;
};

// Keeps the text whole, so the cut to 64 characters that GetValueText shows is made by the base
// and not by this storage.
class TTestText final : public TGenericStrParameter {
 public:
  using TGenericStrParameter::TGenericStrParameter;
  static std::string TypeWord() { return "TestText"; }
  std::string GetStringValue() const override { return value; }
  void SetStringValue(const std::string& v) override { value = v; }
  std::string value;
};

// Adds nothing but its word; the model entry and its access rights come from the base constructor
// it inherits.
class TTestDirectory final : public TGenericDirParameter {
 public:
  using TGenericDirParameter::TGenericDirParameter;
  static std::string TypeWord() { return "TestDir"; }
};

// A directory with a key of its own, read once its entry exists.
class TTestValueDirectory final : public TGenericDirParameter {
 public:
  // The base is complete before the key is read. If GetInteger raises, C++ destroys that finished
  // base but does not run this class's destructor, so removing the entry has to be the work of the
  // base.
  TTestValueDirectory(TParameterService& service, const TSLNamedCollection& definition)
      : TGenericDirParameter(service, definition), value(definition.GetInteger("DefValue")) {}
  static std::string TypeWord() { return "TestValueDir"; }
  int64_t value;
};

// The item's access byte, read back bit by bit.
uint8_t AccessByte(const TModelItem& item, int32_t byte_index) {
  uint8_t access = 0;
  for (int32_t bit = 0; bit < 8; ++bit) {
    // The mask is positioned in the whole access word, while the result is packed into one byte:
    // for byte_index 1 and bit 3 the item is asked about 1 << 11 and bit 3 of the result is set.
    if (item.HasAccess(byte_index, 1u << (8 * byte_index + bit))) access |= 1u << bit;
  }
  return access;
}

// The keys in more come last, after a blank, so a test can add what its type requires. Without
// them the record lacks SetVFlag and DefValue, which the failure test at the end relies on.
std::string Fields(int32_t upid, const std::string& caption, int32_t permission,
                   const std::string& more = "") {
  return "/UPID " + std::to_string(upid) + " /Level 1 /Caption '" + caption + "' /Permission " +
         std::to_string(permission) + " /AddrUsage 15 /UseVFlag '' " + more;
}

class GenericTypesTest : public test::ParameterFixture {
 protected:
  // gtest builds a new fixture for each test, so the four words are registered before every test
  // body.
  GenericTypesTest() {
    parameters_.RegisterParameterClass(ParameterClassOf<TTestBool>(), TTestBool::TypeWord());
    parameters_.RegisterParameterClass(ParameterClassOf<TTestText>(), TTestText::TypeWord());
    parameters_.RegisterParameterClass(ParameterClassOf<TTestDirectory>(),
                                       TTestDirectory::TypeWord());
    parameters_.RegisterParameterClass(ParameterClassOf<TTestValueDirectory>(),
                                       TTestValueDirectory::TypeWord());
  }
};

TEST_F(GenericTypesTest, ABooleanTextIsOneOfThreeWordsEach) {
  auto& node = Add<TTestBool>(Fields(1, "Enable", 15, "/SetVFlag [A]"));
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"on", true},   {"On", true},     {"1", true}, {"TRUE", true},
               {"off", false}, {"False", false}, {"0", false}};
  for (const auto& c : cases) {
    // Starting from the opposite value makes each case prove that the setter ran; otherwise "off"
    // would pass on a node that was false already.
    node.value = !c.value;
    node.SetValueText(c.text, usSI, "ABC");
    EXPECT_EQ(node.value, c.value) << c.text;
    EXPECT_EQ(node.GetValueText(usMetric, "HEX").Value, c.value ? "True" : "False");
    EXPECT_EQ(node.GetValueText(usMetric, "SCALED").Unit, "");
  }
  // The text comes back in upper case in the message, which also explains why "On", "TRUE" and
  // "False" are accepted above.
  EXPECT_EQ(test::MessageOf([&] { node.SetValueText("yes", usSI, "DEC"); }),
            "invalid boolean parameterYES");
  EXPECT_TRUE(node.IsBoolType());
  EXPECT_FALSE(node.IsIntType());
}

TEST_F(GenericTypesTest, ABooleanSetsItsVisibilityFlagsWhileItIsTrue) {
  // The SetVFlag key is present but lists no flag, and that alone does not set pfSetsVFlags.
  auto& quiet = Add<TTestBool>(Fields(1, "Quiet", 15, "/SetVFlag [A]"));
  EXPECT_FALSE(quiet.TestFlag(pfSetsVFlags));
  // The flag is written SHOWADV here and fetched as ShowAdv below; both lead to the same object,
  // so the lookup ignores case.
  auto& advanced = Add<TTestBool>(Fields(2, "Advanced", 15, "/SetVFlag [A 'SHOWADV']"));
  EXPECT_TRUE(advanced.TestFlag(pfSetsVFlags));
  TVisibilityFlag& flag = Service().Visibility().GetFlag("ShowAdv");
  ASSERT_EQ(advanced.FlagsToSet().size(), 1u);
  EXPECT_EQ(advanced.FlagsToSet()[0], &flag);

  // The node still holds false, so the call must leave the flag at 0.
  advanced.SetVFlags();
  EXPECT_EQ(flag.Value, 0);
  advanced.value = true;
  advanced.SetVFlags();
  EXPECT_EQ(flag.Value, 1);
  advanced.value = false;
  advanced.SetVFlags();
  EXPECT_EQ(flag.Value, 1);  // only the visibility update clears flags

  // An unknown flag name makes the construction fail, and the service must not keep a node under
  // that UPID.
  EXPECT_EQ(test::MessageOf([&] { Add<TTestBool>(Fields(3, "X", 15, "/SetVFlag [A 'Nope']")); }),
            "visibility flag with name 'Nope' not found");
  EXPECT_EQ(Service().GetParameter(3), nullptr);
}

TEST_F(GenericTypesTest, ATextShowsItselfCutTo64Characters) {
  auto& node = Add<TTestText>(Fields(1, "Name", 15));
  // The setter takes all 70 characters; the limit of 64 applies to the shown text alone.
  node.SetValueText(std::string(70, 'a'), usSI, "HEX");
  EXPECT_EQ(node.value, std::string(70, 'a'));
  EXPECT_EQ(node.GetValueText(usMetric, "DEC").Value, std::string(64, 'a'));
  EXPECT_TRUE(node.IsStringType());
}

TEST_F(GenericTypesTest, TheRootEntryShowsUnderTheDeviceWithTheServiceCaption) {
  TModelItem& item = Service().Root().ModelItem();
  EXPECT_EQ(item.Parent(), &device_.ModelItem());
  EXPECT_EQ(item.Caption(), "Parameters");
  EXPECT_TRUE(item.GetVisible());
  EXPECT_EQ(item.ImageIndex(), 20);
  EXPECT_EQ(item.DataObject(), &Service().Root());
  // Permission 0x55 has the even bits set, which yields read access 0x7B and no write access, the
  // same result as the 0x55 row of the directory test.
  EXPECT_EQ(AccessByte(item, 0), 0x7B);
  EXPECT_EQ(AccessByte(item, 1), 0x00);
  EXPECT_EQ(item.LevelMask(), 32);
  EXPECT_TRUE(Service().Root().TestFlag(pfVisible));
  EXPECT_EQ(Service().Root().Permission(), 0x55);
  EXPECT_TRUE(Service().Root().IsDirType());

  // A service opened as Hidden differs in three ways: another level mask, an empty caption and an
  // invisible entry.
  TModelItem& hidden = Service(Open("BOX2", "developer", "Hidden")).Root().ModelItem();
  EXPECT_EQ(hidden.LevelMask(), 64);
  EXPECT_EQ(hidden.Caption(), "");
  EXPECT_FALSE(hidden.GetVisible());
}

TEST_F(GenericTypesTest, ADirectoryEntryGrantsTheLevelsItsPermissionNames) {
  // Permission bits come in pairs, read below write. Bit 0 gives read 0x1B, adding bit 2 brings it
  // to 0x3B, and bit 4 gives 0x40; bits 1, 3 and 5 do the same for write. So 0x0F yields 0x3B in
  // both bytes, 0x30 yields 0x40 in both, and 0xC0, the highest pair, grants nothing.
  const struct {
    int32_t permission;
    uint8_t read;
    uint8_t write;
  } cases[] = {
      {0x0F, 0x3B, 0x3B}, {0x55, 0x7B, 0x00}, {0x20, 0x00, 0x40},
      {0x30, 0x40, 0x40}, {0x01, 0x1B, 0x00}, {0xC0, 0x00, 0x00},
  };
  int32_t upid = 1;
  for (const auto& c : cases) {
    // The directories stay in the service through the loop, so each gets a UPID of its own.
    auto& directory = Add<TTestDirectory>(Fields(upid++, "Motion", c.permission));
    TModelItem& item = directory.ModelItem();
    EXPECT_EQ(AccessByte(item, 0), c.read) << c.permission;
    EXPECT_EQ(AccessByte(item, 1), c.write) << c.permission;
    EXPECT_EQ(item.Caption(), "Motion");
    EXPECT_EQ(item.ViewFactory(), parameters_.ViewFactory());
  }
}

TEST_F(GenericTypesTest, ASubdirectoryEntryIsHiddenUnderItsParentsEntry) {
  auto& top = Add<TTestDirectory>(Fields(1, "Motion", 15));
  auto& sub = Add<TTestDirectory>(Fields(2, "Advanced", 15), &top);
  auto& value = Add<TTestText>(Fields(3, "Name", 15), &sub);
  EXPECT_EQ(top.ModelItem().Parent(), &Service().Root().ModelItem());
  EXPECT_FALSE(top.ModelItem().GetVisible());
  EXPECT_EQ(sub.ModelItem().Parent(), &top.ModelItem());
  EXPECT_FALSE(sub.ModelItem().GetVisible());
  // The text parameter below sub adds no model entry; directories do.
  EXPECT_EQ(sub.ModelItem().GetChildCount(), 0);
  // The path joins the captions with backslashes and leaves out the root's "Parameters".
  EXPECT_EQ(value.GetPathName(), "Motion\\Advanced\\Name");
}

TEST_F(GenericTypesTest, ATreeGoesWithItsServiceAndTakesItsEntriesAlong) {
  TModelManager& model = manager_.Model();
  // Counted before the second device opens, so that the device's own entries are part of the
  // difference.
  const int32_t items_before = model.GetItemCount();
  TDevice& device = Open("BOX2", "USER");
  TParameter& root = Service(device).Root();
  auto& top = Add<TTestDirectory>(Fields(1, "Motion", 15), &root);
  auto& sub = Add<TTestDirectory>(Fields(2, "Advanced", 15), &top);
  Add<TTestText>(Fields(3, "Name", 15), &sub);
  Add<TTestDirectory>(Fields(4, "Service", 15), &root);
  EXPECT_EQ(model.GetItemCount(), items_before + 6);  // the device, units, root, 3 directories

  // Destroying the device has to take the whole tree along, nested directories included; the count
  // is read after Refresh.
  manager_.DestroyDevice(device);
  model.Refresh();
  EXPECT_EQ(model.GetItemCount(), items_before);
}

TEST_F(GenericTypesTest, ADirectoryThatFailsItsOwnKeysLeavesNoEntry) {
  TModelManager& model = manager_.Model();
  const int32_t items_before = model.GetItemCount();
  // SetVFlag is a required key of a boolean, unlike an empty list of flags, which is accepted.
  EXPECT_EQ(test::MessageOf([&] { Add<TTestBool>(Fields(1, "X", 15)); }),
            "TSLRecord.GetObjWithName: object with name 'SetVFlag' not found");
  // The directory base has been built by the time DefValue is found missing, so this is the case
  // that could leave an entry behind.
  EXPECT_EQ(test::MessageOf([&] { Add<TTestValueDirectory>(Fields(1, "X", 15)); }),
            "TSLRecord.GetObjWithName: object with name 'DefValue' not found");
  EXPECT_EQ(Add<TTestValueDirectory>(Fields(1, "X", 15, "/DefValue 3")).value, 3);
  model.Refresh();
  // The one additional entry belongs to the directory that succeeded; the failed one with the same
  // UPID left none.
  EXPECT_EQ(model.GetItemCount(), items_before + 1);
}

}  // namespace
}  // namespace tav
