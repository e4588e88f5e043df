/*
 * Lets the user tick what a configuration export or import takes, in a tree built from the
 * caller's own collection. InitExport or InitImport fills the tree and keeps a pointer to that
 * collection, which must therefore outlive the dialog's closing. Closing with OK runs FormClose,
 * which reads the ticks back by the mode the Init call set. Both Init calls rebuild the whole tree
 * with everything ticked.
 */
#include "device/config/mod_check_form.h"

#include <algorithm>

#include "device/config/check_tree.h"
#include "device/config/data_interface.h"
#include "device/config/data_item.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_boolean.h"

namespace tav {

TModCheckForm* ModCheckForm = nullptr;

namespace {

// Whether a curve item of a file was downloaded: its "Data" "Info" "Downloaded"
// is true.
bool IsDownloadedCurve(const TSLDictionary& item) {
  // The entry is tested for presence and type at each level before it is converted, so an item
  // with a missing or differently typed entry counts as not downloaded instead of raising.
  if (!item.Exists("Data") || !Is<TSLDictionary>(item.GetObjWithName("Data"))) return false;
  const auto& data = As<TSLDictionary>(item.GetObjWithName("Data"));
  if (!data.Exists("Info") || !Is<TSLDictionary>(data.GetObjWithName("Info"))) return false;
  const auto& info = As<TSLDictionary>(data.GetObjWithName("Info"));
  return info.Exists("Downloaded") && Is<TSLBoolean>(info.GetObjWithName("Downloaded")) &&
         info.GetBoolean("Downloaded");
}

// The leaves below node, in tree order.
void CollectLeaves(TTreeNode* node, std::vector<TTreeNode*>& leaves) {
  // A node without children is its own leaf, so callers can pass items and sub-groups alike.
  if (node->Count() == 0) {
    leaves.push_back(node);
    return;
  }
  for (int i = 0; i < node->Count(); ++i) CollectLeaves(node->Item(i), leaves);
}

}  // namespace

TModCheckForm::TModCheckForm(TComponent* owner) : TCheckTreeForm(owner, 43, 143) {
  SetName("ModCheckForm");
  SetBorderStyle(bsDialog);
  // Wide enough for the longer of its captions ("Select the data to be imported.") in a title bar.
  SetClientSize(261, 397);

  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
}

void TModCheckForm::InitExport(std::vector<TDataInterface*>& interfaces, int32_t device_type) {
  // While this is false, TreeViewClick selects but does not toggle, so a half-built tree cannot
  // change its ticks.
  ready_ = false;
  mode_ = cmExport;
  interfaces_ = &interfaces;
  items_ = nullptr;
  SetCaption("Select the data to be exported.");
  // Runs from the end because erase shifts the later elements down; the indexes still to be
  // visited stay valid. The removal happens here, before the user answers, so Cancel does not
  // bring the dropped interfaces back.
  for (size_t i = interfaces.size(); i-- > 0;) {
    const TDataInterface& candidate = *interfaces[i];
    const bool offered = (device_type == 1 && (candidate.ExportFlags & TDataInterface::kOnline)) ||
                         (device_type == 2 && (candidate.ExportFlags & TDataInterface::kOffline)) ||
                         (device_type != 1 && device_type != 2);
    if (candidate.GetItemCount() == 0 || !offered)
      interfaces.erase(interfaces.begin() + static_cast<std::ptrdiff_t>(i));
  }
  TreeView->BeginUpdate();
  TreeView->Clear();
  TTreeNode* root = AddNode(nullptr, "Export All");
  for (TDataInterface* data_interface : interfaces) {
    TTreeNode* group = AddNode(root, data_interface->Name);
    group->SetImageIndex(data_interface->ImageIndex);
    // Starts the selection afresh; one "TRUE" is then added per listed item, so that entry i of
    // the selection belongs to leaf i of the group. TakeExportChoice relies on this.
    data_interface->ClearItemSelection();
    for (int32_t index = 0; index < data_interface->GetItemCount(); ++index) {
      TDataItem scratch;
      // Gives the scratch item its "Info" dictionary, without which GetName below would raise.
      scratch.InitDictionary();
      data_interface->GetItem(index, scratch);
      AddNode(group, scratch.GetName());
      data_interface->AddItemSelection("TRUE");
    }
  }
  TreeView->EndUpdate();
  ready_ = true;
}

void TModCheckForm::InitImport(TSLArray& items) {
  ready_ = false;
  mode_ = cmImport;
  interfaces_ = nullptr;
  items_ = &items;
  SetCaption("Select the data to be imported.");
  TreeView->BeginUpdate();
  TreeView->Clear();
  TTreeNode* root = AddNode(nullptr, "Import All");
  TTreeNode* group = nullptr;
  std::string group_type;
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    const auto& item = As<TSLDictionary>(items.GetObjAtIndex(i));
    const auto& info = As<TSLDictionary>(item.GetObjWithName("Info"));
    const std::string type = info.GetString("Type");
    // Compares with the previous item only, so the types A, A, B, A make three groups, not two.
    if (!group || type != group_type) {
      group = AddNode(root, type);
      group_type = type;
    }
    TTreeNode* parent = group;
    if (type == "Curves")
      parent = SubGroup(group, IsDownloadedCurve(item) ? "Download Curve" : "Help Curve");
    AddNode(parent, info.GetString("Name"));
  }
  TreeView->EndUpdate();
  ready_ = true;
}

TTreeNode* TModCheckForm::AddNode(TTreeNode* parent, const std::string& text) {
  TTreeNode* node = TreeView->AddChild(parent, text);
  node->SetStateIndex(kChecked);
  // Done once the parent has a child, so the tree shows up fully opened.
  if (parent) parent->SetExpanded(true);
  return node;
}

TTreeNode* TModCheckForm::SubGroup(TTreeNode* group, const std::string& caption) {
  for (int i = 0; i < group->Count(); ++i) {
    if (group->Item(i)->Text() == caption) return group->Item(i);
  }
  return AddNode(group, caption);
}

void TModCheckForm::TreeViewClick(TTreeNode* node) {
  if (!node) return;
  // The first click on a node selects it; a further click on the selected node toggles it. A state
  // other than kChecked turns into checked.
  if (!ready_ || node != TreeView->Selected()) {
    TreeView->SetSelected(node);
    return;
  }
  SetCheckMark(*node, node->StateIndex() != kChecked);
}

void TModCheckForm::FormClose(TComponent&, TCloseAction&) {
  // Leaves the caller's collection alone unless OK was pressed. The count is tested because both
  // Take methods fetch the root with Item(0).
  if (ModalResult() != mrOk || TreeView->Count() == 0) return;
  if (mode_ == cmExport) TakeExportChoice();
  if (mode_ == cmImport) TakeImportChoice();
}

void TModCheckForm::TakeExportChoice() {
  TTreeNode* root = TreeView->Item(0);
  for (int g = 0; g < root->Count(); ++g) {
    TTreeNode* group = root->Item(g);
    // The group is matched by its text, not by its position, because erasing an unticked interface
    // shifts the ones behind it.
    auto found = std::find_if(interfaces_->begin(), interfaces_->end(),
                              [&](TDataInterface* each) { return each->Name == group->Text(); });
    if (found == interfaces_->end()) continue;
    if (group->StateIndex() == kUnchecked) {
      interfaces_->erase(found);
      continue;
    }
    std::vector<TTreeNode*> leaves;
    for (int i = 0; i < group->Count(); ++i) CollectLeaves(group->Item(i), leaves);
    // Bounded by both lengths, so an interface whose selection has changed in size is not indexed
    // past its end. A leaf in a state other than kUnchecked counts as ticked.
    for (size_t i = 0; i < leaves.size() && i < (*found)->Selection.size(); ++i)
      (*found)->SetItemSelected(static_cast<int32_t>(i), leaves[i]->StateIndex() != kUnchecked);
  }
}

void TModCheckForm::TakeImportChoice() {
  std::vector<TTreeNode*> leaves;
  TTreeNode* root = TreeView->Item(0);
  for (int g = 0; g < root->Count(); ++g) {
    for (int i = 0; i < root->Item(g)->Count(); ++i) CollectLeaves(root->Item(g)->Item(i), leaves);
  }
  const auto count = std::min<int32_t>(static_cast<int32_t>(leaves.size()), items_->GetCount());
  // Deletes from the end so that the indexes still to be visited keep their items.
  for (int32_t i = count; i-- > 0;) {
    if (leaves[static_cast<size_t>(i)]->StateIndex() == kUnchecked) items_->DelObjAtIndex(i);
  }
}

}  // namespace tav
