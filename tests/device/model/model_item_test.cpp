/*
 * Exercises a tree of model items: refused calls, change flags, release, inherited information,
 * access masks and copying a subtree. Items are made with plain new and handed their manager, and
 * no test deletes one. A change made inside BeginUpdate and EndUpdate leaves its flags readable
 * until RunReady steps the scheduler, because the refresh that clears them is a scheduled task. A
 * test therefore checks flags first and steps afterwards.
 */
#include "device/model/model_item.h"

#include <gtest/gtest.h>

#include <functional>

#include "device/model/model_manager.h"
#include "device/model/model_object.h"
#include "runtime/exception.h"
#include "tests/device/model_fixture.h"

namespace tav {
namespace {

// An item of another kind, as the device manager makes for its devices.
class TDeviceItem : public TModelItem {
 public:
  using TModelItem::TModelItem;
};

class ModelItemTest : public testing::Test, public test::ModelFixture {};

// The scheduler is not stepped after the release, so no refresh purges the released item and the
// table may still refer to it. AddChild reports its refusals under the name InsertChild. The class
// in the text is that of the item called, not of the child.
TEST_F(ModelItemTest, MisuseRaisesWithTheItemsClassAndTheOperation) {
  TModelItem& box = AddItem(model_.Root(), "BOX1");
  auto* released = new TModelItem(model_, nullptr);
  released->Release();
  auto* device = new TDeviceItem(model_, nullptr);
  const struct {
    std::function<void()> misuse;
    std::string text;
  } cases[] = {
      {[&] { model_.Root().AddChild(box); }, "TModelItem.InsertChild: Child has a parent"},
      {[&] { device->AddChild(box); }, "TDeviceItem.InsertChild: Child has a parent"},
      {[&] { model_.Root().AddChild(*released); }, "TModelItem.InsertChild: Child is released"},
      {[&] { box.GetChild(0); }, "TModelItem.GetChild: node has no children"},
      {[&] { model_.Root().InsertChild(2, *device); },
       "TModelItem.InsertChild: index out of bounds (2)"},
  };
  for (const auto& c : cases) {
    try {
      c.misuse();
      // Reached when the call did not throw. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
  }
  // A refused call must leave the tree as it was: BOX1 keeps its parent, and neither the released
  // item nor the device item was added to the root.
  EXPECT_EQ(box.Parent(), &model_.Root());
  EXPECT_EQ(model_.Root().GetChildCount(), 1);
}

TEST_F(ModelItemTest, EachChangeFlagsTheItemAndItsParentUntilTheRefresh) {
  const struct {
    const char* change;
    std::function<void(TModelItem& parent, TModelItem& child)> apply;
    // Flags expected after the change and before the refresh. A new caption or image concerns the
    // child alone, so the parent's value is 0 there.
    uint8_t child_flags;
    uint8_t parent_flags;
  } cases[] = {
      {"insert", [](TModelItem& parent, TModelItem& child) { parent.AddChild(child); }, mcInserted,
       mcChildren},
      {"delete", [](TModelItem& parent, TModelItem&) { parent.DeleteChild(0); }, mcRemoved,
       mcChildren},
      {"hide", [](TModelItem&, TModelItem& child) { child.Hide(); }, mcHidden, mcChildren},
      {"show", [](TModelItem&, TModelItem& child) { child.SetVisible(true); }, mcShown, mcChildren},
      {"caption", [](TModelItem&, TModelItem& child) { child.SetCaption("Motor"); }, mcCaption, 0},
      {"image", [](TModelItem&, TModelItem& child) { child.SetImageIndex(7); }, mcCaption, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TModelItem& parent = AddItem(model_.Root(), "Parameters");
    auto* child = new TModelItem(model_, nullptr);
    // The insert case needs a child without a parent, as AddChild refuses one that has a parent.
    // The other cases start with the child in place.
    if (std::string(c.change) != "insert") parent.AddChild(*child);
    // Hidden beforehand so that SetVisible(true) has something to change.
    if (std::string(c.change) == "show") child->Hide();
    // Clears the flags that the preparation left, so that those read below come from the tested
    // change alone.
    RunReady();
    ASSERT_EQ(child->ChangeFlags(), 0);

    model_.BeginUpdate();
    c.apply(parent, *child);
    model_.EndUpdate();
    EXPECT_EQ(child->ChangeFlags(), c.child_flags);
    EXPECT_EQ(parent.ChangeFlags(), c.parent_flags);
    RunReady();
    // Valid for the delete case too: DeleteChild detaches the child without releasing it, so the
    // refresh does not free it.
    EXPECT_EQ(child->ChangeFlags(), 0);
    EXPECT_EQ(parent.ChangeFlags(), 0);
  }
}

TEST_F(ModelItemTest, ReleasingAnItemInTheTreeTakesItOutAndItsChildrenLoseTheirParent) {
  TModelItem& box = AddItem(model_.Root(), "BOX1");
  TModelItem& parameters = AddItem(box, "Parameters");
  RunReady();
  model_.BeginUpdate();
  // Release takes the item out of the tree at once but leaves its memory until the refresh, which
  // is why its flags and state can still be read below.
  box.Release();
  EXPECT_EQ(model_.Root().GetChildCount(), 0);
  EXPECT_EQ(box.ChangeFlags(), mcRemoved);
  EXPECT_EQ(model_.Root().ChangeFlags(), mcChildren);
  EXPECT_TRUE(box.HasState(msReleased));
  model_.EndUpdate();
  // The reference box dangles from here on; the checks that follow use its former child instead.
  RunReady();
  EXPECT_EQ(parameters.Parent(), nullptr);  // box is freed
  // The root and Parameters remain of three items: a child outlives its freed parent.
  EXPECT_EQ(model_.GetItemCount(), 2);
  EXPECT_EQ(parameters.GetInfo("DeviceName"), "");
}

TEST_F(ModelItemTest, InformationComesFromTheNearestItemThatAnswers) {
  TModelItem& box = AddItem(model_.Root(), "BOX1");
  TModelItem& parameters = AddItem(box, "Parameters");
  TModelItem& motor = AddItem(parameters, "Motor");
  EXPECT_EQ(motor.GetInfo("PortName"), "");
  // A handler answers by filling text. Leaving it empty passes the question on to the parent.
  box.OnGetInfo = [](const std::string& name, std::string& text) {
    if (name == "PortName") text = "COM1";
  };
  // Motor has no handler and this one stays silent, so PortName climbs two levels to BOX1.
  parameters.OnGetInfo = [](const std::string&, std::string&) {};  // knows nothing
  EXPECT_EQ(motor.GetInfo("PortName"), "COM1");
  EXPECT_EQ(motor.GetInfo("UserName"), "");
}

TEST_F(ModelItemTest, AccessIsTestedPerByteOfTheMask) {
  TModelItem& item = AddItem(model_.Root(), "BOX1");
  // Sets 0x10 in byte 1, which is 0x1000 in the whole mask. The mask 0x0000FF00 shares that bit
  // and passes, while 0x000000FF has nothing in byte 1 and fails. One common bit is enough.
  item.SetAccess(1, 0x10);
  const struct {
    int byte_index;
    uint32_t mask;
    bool access;
  } cases[] = {
      {0, 0x0000007B, true},  // byte 0 starts as the default mask
      {0, 0x00000004, false}, {1, 0x0000FF00, true},  {1, 0x000000FF, false},
      {2, 0xFFFFFFFF, false}, {4, 0xFFFFFFFF, false}, {-1, 0xFFFFFFFF, false},
  };
  for (const auto& c : cases) {
    // Byte 2 was not set, so even a full mask fails there. The indexes 4 and -1 lie outside the
    // four bytes and give false, whereas SetAccess raises for 4.
    EXPECT_EQ(item.HasAccess(c.byte_index, c.mask), c.access) << c.byte_index << " " << c.mask;
  }
  EXPECT_THROW(item.SetAccess(4, 1), Exception);
}

TEST_F(ModelItemTest, AssignTreeCopiesASubtreeIntoAnotherManagerSharingTheDataObjects) {
  TModelObject parameter_root;
  TModelItem& parameters = AddItem(model_.Root(), "Parameters");
  parameters.SetImageIndex(12);
  auto* motor = new TModelItem(model_, &parameter_root);
  parameters.AddChild(*motor);
  motor->SetCaption("Motor");
  motor->SetImageIndex(3);
  motor->SetState(msEditable, true);
  TModelItem& hidden = AddItem(parameters, "Encoder");
  hidden.Hide();

  TModelManager copy_model(nullptr);
  // The root of the copy becomes Parameters itself instead of receiving it as a child, hence three
  // items: the root, Motor and Encoder.
  copy_model.Root().AssignTree(parameters, copy_model);
  const TModelItem& copy = copy_model.Root();
  EXPECT_EQ(copy_model.GetItemCount(), 3);
  EXPECT_EQ(copy.Caption(), "Parameters");
  EXPECT_EQ(copy.ImageIndex(), 12);
  ASSERT_EQ(copy.GetChildCount(), 2);
  const TModelItem& motor_copy = copy.GetChild(0);
  EXPECT_EQ(motor_copy.Caption(), "Motor");
  EXPECT_EQ(motor_copy.ImageIndex(), 3);
  EXPECT_TRUE(motor_copy.HasState(msEditable));
  // The data object is shared by address, so both trees refer to the one parameter_root.
  EXPECT_EQ(motor_copy.DataObject(), &parameter_root);
  EXPECT_EQ(&motor_copy.Manager(), &copy_model);
  EXPECT_FALSE(copy.GetChild(1).GetVisible());
  // No refresh has run for copy_model, so the flags of building the copy are still there:
  // inserted, hidden and given a caption.
  EXPECT_EQ(copy.GetChild(1).ChangeFlags(), mcInserted | mcHidden | mcCaption);
}

}  // namespace
}  // namespace tav
