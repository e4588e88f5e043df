/*
 * Tests what every parameter node shares, mostly through UInt16 nodes made from inline records. A
 * record gives the node its identity, caption, rights and help, and making the node also enters it
 * in the service's two indexes, by UPID and by device UPID. Several tests check that a refused
 * record leaves no trace in the indexes or the tree. The rest cover paths, property texts, walks
 * over the tree and operations a type does not support.
 */
#include "data/parameters/parameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/display/display_modes.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/visibility/visibility_flag.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// A UInt16 record of the UPID and caption with the further fields.
std::string UInt16Fields(int32_t upid, const std::string& more = "",
                         const std::string& caption = "Speed") {
  // The further fields go at the end, so they can add keys such as /DEVICE_UPID. The caption is
  // put between single quotes as it is and so must not contain one.
  return "/UPID " + std::to_string(upid) + " /Caption '" + caption +
         "' /Level 1 /Permission 5 /AddrUsage 5 /UseVFlag '' /UUID 1 /DefValue 12500 "
         "/MinValue 10 /MaxValue 60000 " +
         more;
}

class ParameterTest : public test::ParameterFixture {};

TEST_F(ParameterTest, ARecordWithoutDeviceUPIDIsInBothIndexesUnderItsUPID) {
  TParameter& node = Add<TUInt16Parameter>(UInt16Fields(1234));
  EXPECT_EQ(node.UPID(), 1234);
  EXPECT_EQ(node.DeviceUPID(), 1234);
  EXPECT_EQ(Service().GetParameter(1234), &node);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(1234), &node);

  // With a device UPID of its own, the node is found under 7 in one index and under 4660 in the
  // other, and 7 is unknown to the device index.
  TParameter& other = Add<TUInt16Parameter>(UInt16Fields(7, "/DEVICE_UPID 4660"));
  EXPECT_EQ(Service().GetParameter(7), &other);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(4660), &other);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(7), nullptr);
}

TEST_F(ParameterTest, TheRecordGivesIdentityCaptionRightsAndMemoryUsage) {
  // The caption is longer than the 63 characters a node keeps, so its last seven are cut off.
  const std::string caption(70, 'c');
  TParameter& node = Add<TUInt16Parameter>(
      "/UPID 12 /Level 1 /Caption '" + caption +
      "' /Permission 517 /AddrUsage 65793 /UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 "
      "/MaxValue 10 /DisplayMode 'DEC'");
  EXPECT_EQ(node.Caption(), caption.substr(0, 63));
  // Only the low 8 bits of the permission are kept, 517 - 512 = 5, and only the low 16 bits of the
  // memory usage, 65793 - 65536 = 257.
  EXPECT_EQ(node.Permission(), 0x05);   // 517 is 0x205
  EXPECT_EQ(node.AddrUsage(), 0x0101);  // 65793 is 0x10101
  EXPECT_EQ(node.GetDisplayMode(), "DEC");
  EXPECT_EQ(node.TypeName(), "UInt16");
  EXPECT_EQ(node.Level(), 1);
  EXPECT_EQ(node.Flags(), 0u);
}

TEST_F(ParameterTest, AnEmptyUseVFlagGivesNoFlagAndAnUndeclaredOneRefusesTheRecord) {
  EXPECT_EQ(Add<TUInt16Parameter>(UInt16Fields(1)).VisibilityFlag(), nullptr);
  // The record writes 'showadv' and still gets the flag declared as "ShowAdv", so the lookup
  // ignores case.
  TParameter& shown = Add<TUInt16Parameter>(
      "/UPID 2 /Level 1 /Caption 'Adv' /Permission 5 /AddrUsage 5 /UseVFlag 'showadv' /UUID 1 "
      "/DefValue 0 /MinValue 0 /MaxValue 10");
  EXPECT_EQ(shown.VisibilityFlag(), &Service().Visibility().GetFlag("ShowAdv"));
  EXPECT_EQ(test::MessageOf([&] {
              Add<TUInt16Parameter>(
                  "/UPID 3 /Level 1 /Caption 'X' /Permission 5 /AddrUsage 5 /UseVFlag 'Nope' "
                  "/UUID 1 /DefValue 0 /MinValue 0 /MaxValue 10");
            }),
            "visibility flag with name 'Nope' not found");
  EXPECT_EQ(Service().GetParameter(3), nullptr);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(3), nullptr);
}

TEST_F(ParameterTest, ATakenUPIDOrDeviceUPIDRefusesTheRecordAndEntersNothing) {
  TParameter& first = Add<TUInt16Parameter>(UInt16Fields(1234));
  // Here the UPID is taken and the device UPID 99 is free. The refusal must not leave 99 behind in
  // the device index.
  EXPECT_EQ(test::MessageOf([&] { Add<TUInt16Parameter>(UInt16Fields(1234, "/DEVICE_UPID 99")); }),
            "String list does not allow duplicates");
  EXPECT_EQ(Service().GetParameterByDeviceUPID(99), nullptr);
  // This is the reverse case: UPID 1235 is free, but device UPID 1234 belongs to the first node,
  // which got it by default from its UPID. No entry for 1235 may remain.
  EXPECT_EQ(
      test::MessageOf([&] { Add<TUInt16Parameter>(UInt16Fields(1235, "/DEVICE_UPID 1234")); }),
      "String list does not allow duplicates");
  EXPECT_EQ(Service().GetParameter(1235), nullptr);
  EXPECT_EQ(Service().GetParameter(1234), &first);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(1234), &first);
  // The first node is still the root's only child, so neither refused node was attached.
  EXPECT_EQ(Service().Root().FirstChild(), &first);
  EXPECT_EQ(first.NextSibling(), nullptr);
}

TEST_F(ParameterTest, ARecordThatLacksAKeyOfItsTypeLeavesNoEntry) {
  // The record has valid numbers but no DefValue, so making the node fails. An entry left behind
  // would point to a node that does not exist and would block UPID 5 for good.
  EXPECT_EQ(test::MessageOf([&] {
              Add<TUInt16Parameter>(
                  "/UPID 5 /Level 1 /Caption 'X' /Permission 5 /AddrUsage 5 /UseVFlag '' /UUID 1 "
                  "/MinValue 0 /MaxValue 10");
            }),
            "TSLRecord.GetObjWithName: object with name 'DefValue' not found");
  EXPECT_EQ(Service().GetParameter(5), nullptr);
  EXPECT_EQ(Service().GetParameterByDeviceUPID(5), nullptr);
  // The number is free again.
  EXPECT_EQ(Service().GetParameter(5), nullptr);
  EXPECT_EQ(Add<TUInt16Parameter>(UInt16Fields(5)).UPID(), 5);
}

TEST_F(ParameterTest, PermissionGrantsReadingAndWritingPerUserMask) {
  // The value 0x05 has bits 0 and 2 set. The mask 3 of level 3 meets bit 0 and the mask 12 of
  // level 7 meets bit 2, so both may read; the mask 48 of level 15 meets neither.
  TParameter& node = Add<TUInt16Parameter>(UInt16Fields(1));  // Permission 0x05
  EXPECT_TRUE(node.CanRead(ParameterUserMask(3)));
  EXPECT_TRUE(node.CanRead(ParameterUserMask(7)));
  EXPECT_FALSE(node.CanRead(ParameterUserMask(15)));
  EXPECT_FALSE(node.CanWrite(ParameterUserMask(3)));
  // A permission of 128 is bit 7 alone, which is in none of the four masks, so it lets no level
  // write.
  TParameter& writable = Add<TUInt16Parameter>(
      "/UPID 2 /Level 1 /Caption 'W' /Permission 128 /AddrUsage 5 /UseVFlag '' /UUID 1 "
      "/DefValue 0 /MinValue 0 /MaxValue 10");
  for (const int32_t level : {1, 3, 7, 15})
    EXPECT_FALSE(writable.CanWrite(ParameterUserMask(level)));
  const struct {
    int32_t level;
    uint8_t mask;
  } masks[] = {{1, 64}, {3, 3}, {7, 12}, {15, 48}, {0, 0}, {2, 0}, {16, 0}};
  for (const auto& m : masks) EXPECT_EQ(ParameterUserMask(m.level), m.mask) << m.level;
}

TEST_F(ParameterTest, ThePathJoinsTheCaptionsBelowTheRoot) {
  TParameter& a = Add<TUInt16Parameter>(UInt16Fields(1, "", "A"));
  TParameter& b = Add<TUInt16Parameter>(UInt16Fields(2, "", "B"), &a);
  TParameter& c = Add<TUInt16Parameter>(UInt16Fields(3, "", "C"), &b);
  EXPECT_EQ(c.GetPathName(), "A\\B\\C");
  // The level is the depth in the tree: the record says /Level 1, but the node sits three steps
  // below the root.
  EXPECT_EQ(c.Level(), 3);
  EXPECT_EQ(c.Parent(), &b);
  EXPECT_EQ(a.GetPathName(), "A");
  // The root adds neither a caption nor a separator, so its own path is empty and the path of a
  // top node is just its caption.
  EXPECT_EQ(Service().Root().GetPathName(), "");
}

TEST_F(ParameterTest, PropertyTextsShowUPIDsInTheUPIDDisplayMode) {
  TParameter& parent = Add<TUInt16Parameter>(UInt16Fields(1, "/DEVICE_UPID 4660", "Axis"));
  TParameter& node = Add<TUInt16Parameter>(UInt16Fields(1234), &parent);
  EXPECT_EQ(node.GetPropertyText(1), "Speed");
  // UPIDs are shown in hexadecimal by default: 1234 is 04D2h.
  EXPECT_EQ(node.GetPropertyText(2), "04D2h");
  // Text 3 is the device UPID of the parent, not of the node: 4660 is 1234h. The node's own device
  // UPID is 1234, so take care not to confuse the two.
  EXPECT_EQ(node.GetPropertyText(3), "1234h");
  EXPECT_EQ(node.GetPropertyText(5), "Axis");
  EXPECT_EQ(node.GetPropertyText(6), "");
  // The mode is read from a global on each call, so nodes that already exist change their texts at
  // once. The fixture's destructor restores it.
  DisplayModes.UPIDDispMode = "DEC";
  EXPECT_EQ(node.GetPropertyText(2), "1234");
  EXPECT_EQ(node.GetPropertyText(3), "4660");
  // The root has no parent, so the text about the parent is empty.
  EXPECT_EQ(Service().Root().GetPropertyText(3), "");

  // The type's properties read the same texts.
  TPropertyList& properties = node.Properties();
  EXPECT_EQ(properties.Title, "UInt16 Parameter");
  ASSERT_EQ(properties.GetPropertyCount(), 2);
  EXPECT_EQ(properties.GetProperty(0).GetValue(node), "Speed");
  EXPECT_EQ(properties.GetProperty(1).Name(), "UPID");
  EXPECT_EQ(properties.GetProperty(1).GetValue(node), "1234");
  EXPECT_TRUE(properties.GetProperty(1).IsReadOnly());
}

TEST_F(ParameterTest, HelpTextsAndWizardUPIDsComeFromTheRecord) {
  // The empty German text is not counted, which leaves one help text, and the <BR> in the English
  // one becomes a carriage return.
  TParameter& node = Add<TUInt16Parameter>(UInt16Fields(
      1, "/HelpTextDict [D /English 'Top speed<BR>in mm/s' /German ''] /WizardUPIDList [A 7 8]"));
  EXPECT_EQ(node.Properties().GetInfoCount(), 1);
  EXPECT_EQ(node.Properties().GetInfoText("English"), "Top speed\rin mm/s");
  EXPECT_TRUE(node.HasWizardUPIDs());
  ASSERT_EQ(node.GetWizardUPIDCount(), 2);
  EXPECT_EQ(node.GetWizardUPID(1), 8);
  // The list holds two UPIDs, so 2 is the first bad index. The message names the node's concrete
  // class, although the call goes through the base type.
  EXPECT_EQ(test::MessageOf([&] { node.GetWizardUPID(2); }),
            "TUInt16Parameter.GetWizardUPID: index 2 out of range");
  // An empty list counts the same as no list at all.
  EXPECT_FALSE(Add<TUInt16Parameter>(UInt16Fields(2, "/WizardUPIDList [A]")).HasWizardUPIDs());
  EXPECT_FALSE(Add<TUInt16Parameter>(UInt16Fields(3)).HasWizardUPIDs());
}

TEST_F(ParameterTest, EachNodeBelongsToTheModuleLoadedWhenItWasMade) {
  // A node takes the tree name added last before it was made, and later names do not change it.
  // The root was made with the service, before any name was added, so it has none.
  Service().AddTreeName("OsTr_T1_V1");
  TParameter& first = Add<TUInt16Parameter>(UInt16Fields(1));
  Service().AddTreeName("AppTr_T2_V1");
  TParameter& second = Add<TUInt16Parameter>(UInt16Fields(2));
  EXPECT_EQ(first.GetTreeName(), "OsTr_T1_V1");
  EXPECT_EQ(second.GetTreeName(), "AppTr_T2_V1");
  EXPECT_EQ(Service().Root().GetTreeName(), "");
}

TEST_F(ParameterTest, WalksGoDepthFirstAndStopWhenAsked) {
  // root: 1 (2 (3), 4), 5
  TParameter& one = Add<TUInt16Parameter>(UInt16Fields(1));
  TParameter& two = Add<TUInt16Parameter>(UInt16Fields(2), &one);
  Add<TUInt16Parameter>(UInt16Fields(3), &two);
  Add<TUInt16Parameter>(UInt16Fields(4), &one);
  Add<TUInt16Parameter>(UInt16Fields(5));
  const auto walk = [](TParameter& start, bool include_self, int32_t stop_at) {
    std::vector<int32_t> upids;
    start.Iterate(include_self, [&](TParameter& node, bool& stop) {
      upids.push_back(node.UPID());
      // Setting stop ends the whole walk, not just the current branch: stopping at 3 also leaves
      // out 4 and 5. No node has the UPID -1, so that value walks to the end.
      stop = node.UPID() == stop_at;
    });
    return upids;
  };
  EXPECT_EQ(walk(Service().Root(), false, -1), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(walk(Service().Root(), false, 3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(walk(one, true, -1), (std::vector<int32_t>{1, 2, 3, 4}));
  // A walk stays below its start node: from 2 it reaches 3, but not the sibling 4.
  EXPECT_EQ(walk(two, false, -1), (std::vector<int32_t>{3}));

  std::vector<int32_t> children;
  Service().Root().IterateChildren(
      [&](TParameter& node, bool&) { children.push_back(node.UPID()); });
  // IterateChildren visits direct children only, so 2, 3 and 4 are left out.
  EXPECT_EQ(children, (std::vector<int32_t>{1, 5}));
}

TEST_F(ParameterTest, ADirectoryOfThousandsOfNodesIsWalkedAndFreedWithoutRecursion) {
  const TRef<TSLRecord> record = Record("UInt16", UInt16Fields(0));
  // The parent's UPID lies outside 1 to 5000, so it cannot clash with the children made below.
  TParameter& parent = Add<TUInt16Parameter>(UInt16Fields(100000));
  constexpr int32_t kCount = 5000;
  for (int32_t upid = 1; upid <= kCount; ++upid) {
    // One record serves all the children: each node takes its UPID while it is being made, so the
    // record can be changed for the next one.
    record->SetInteger("UPID", upid);
    parent.AddChild(std::make_unique<TUInt16Parameter>(Service(), *record));
  }
  int32_t visited = 0;
  Service().Root().Iterate(false, [&](TParameter&, bool&) { ++visited; });
  // The extra one is the parent; the root is not counted because the walk leaves out its start.
  EXPECT_EQ(visited, kCount + 1);
  EXPECT_EQ(Service().GetParameter(kCount)->Parent(), &parent);
}

TEST_F(ParameterTest, AnOperationThatTheTypeLacksRaises) {
  TParameter& node = Add<TUInt16Parameter>(UInt16Fields(1));
  EXPECT_EQ(test::MessageOf([&] { node.GetStringValue(); }),
            "TUInt16Parameter.GetStringValue: operation not supported");
  EXPECT_EQ(test::MessageOf([&] { Service().Root().GetRawValue(); }),
            "TRootDirParameter.GetRawValue: operation not supported");
  // The root has nothing to transfer and reports that no request was sent, so there is no answer
  // to wait for.
  EXPECT_FALSE(Service().Root().ReadFromDevice(nullptr));
  EXPECT_FALSE(Service().Root().WriteToDevice(nullptr));
  // The root has no unit from a record, and a scale of 1.0 leaves a value unchanged.
  EXPECT_EQ(Service().Root().GetUnit(usSI).Scale, 1.0);
}

}  // namespace
}  // namespace tav
