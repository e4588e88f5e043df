/*
 * Builds a tree of marked nodes from the services at hand and reads the user's choice back from
 * those marks. Init has to run first, because the queries look for the nodes it adds. Clicks
 * change the marks, and each query finds its node by caption and compares the state index. No
 * second copy of the choice is kept, so the caption constants serve as keys for both building and
 * reading.
 */
#include "tools/export/raw_data_check_form.h"

#include "curves/data/curve.h"
#include "curves/service/curve_service.h"
#include "device/config/check_tree.h"
#include "drive/command_table/command_table_service.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr char kRootCaption[] = "Export Raw Data";
constexpr char kParametersCaption[] = "Parameters";
constexpr char kAllParametersCaption[] = "All Parameters";
constexpr char kCurvesCaption[] = "Curves";
constexpr char kHelpCurvesCaption[] = "Help Curves";
constexpr char kDownloadCurvesCaption[] = "Download Curves";
constexpr char kCommandTableCaption[] = "Command Table Entries";

// Searches depth first and tests a node before its children, so the topmost match on a branch
// wins.
const TTreeNode* FindIn(const TTreeNode& node, const std::string& caption) {
  if (node.Text() == caption) return &node;
  for (int i = 0; i < node.Count(); ++i) {
    if (const TTreeNode* found = FindIn(*node.Item(i), caption)) return found;
  }
  return nullptr;
}

// Such a caption ends in ")", which no group caption does, so a curve's name cannot be mistaken
// for a group in FindNode.
std::string CurveCaption(const TCurve& curve) {
  return curve.GetCurveName() + " (ID " + std::to_string(curve.GetID()) + ")";
}

}  // namespace

TRawDataCheckForm::TRawDataCheckForm(TComponent* owner) : TCheckTreeForm(owner, 88, 192) {
  SetName("RawDataCheckForm");
  SetClientSize(354, 305);
}

void TRawDataCheckForm::Init(TParameterService* parameters, const TCurveService* curves,
                             const TCommandTableService* command_table) {
  SetCaption("Select the data to be exported.");
  TreeView->BeginUpdate();
  // Clearing first lets Init run again without doubling the nodes.
  TreeView->Clear();
  TTreeNode* root = AddNode(nullptr, kRootCaption, ckChecked);
  TTreeNode* group = AddNode(root, kParametersCaption, parameters ? ckChecked : ckNone);
  AddNode(group, kAllParametersCaption, ckChosen);
  AddNode(group, "Changed Parameters Only", ckNotChosen);
  // A missing service counts as zero curves, which drops the whole group below.
  const int32_t help = curves ? curves->GetHelpCurveCount() : 0;
  const int32_t download = curves ? curves->GetDownloadCurveCount() : 0;
  if (help > 0 || download > 0) {
    // With help curves alone the group starts unchecked, in line with its children, so
    // IsCurvesSelected is false at first.
    group = AddNode(root, kCurvesCaption, download > 0 ? ckChecked : ckUnchecked);
    if (help > 0) {
      TTreeNode* list = AddNode(group, kHelpCurvesCaption, ckUnchecked);
      // Nodes are added in the order of the service's list, because IsChildChecked uses the node
      // position as the curve index.
      for (int32_t i = 0; i < help; ++i) {
        AddNode(list, CurveCaption(*curves->GetHelpCurve(i)), ckUnchecked);
      }
    }
    if (download > 0) {
      TTreeNode* list = AddNode(group, kDownloadCurvesCaption, ckChecked);
      for (int32_t i = 0; i < download; ++i) {
        AddNode(list, CurveCaption(*curves->GetDownloadCurve(i)), ckChecked);
      }
    }
  }
  if (command_table && command_table->IsAvailable() && command_table->HasEntries()) {
    AddNode(root, kCommandTableCaption, ckChecked);
  }
  TreeView->EndUpdate();
}

TTreeNode* TRawDataCheckForm::AddNode(TTreeNode* parent, const std::string& text, int mark) {
  TTreeNode* node = TreeView->AddChild(parent, text);
  node->SetStateIndex(mark);
  if (parent) parent->SetExpanded(true);
  return node;
}

const TTreeNode* TRawDataCheckForm::FindNode(const std::string& caption) const {
  for (int i = 0; i < TreeView->Count(); ++i) {
    if (const TTreeNode* found = FindIn(*TreeView->Item(i), caption)) return found;
  }
  return nullptr;
}

// A node that was not added reads as not selected, so callers need not ask whether a group exists.
bool TRawDataCheckForm::HasMark(const std::string& caption, int mark) const {
  const TTreeNode* node = FindNode(caption);
  return node && node->StateIndex() == mark;
}

bool TRawDataCheckForm::IsExportSelected() const { return HasMark(kRootCaption, ckChecked); }

bool TRawDataCheckForm::IsParametersSelected() const {
  return HasMark(kParametersCaption, ckChecked);
}

// Init chooses this option even without a parameter service, so the answer matters only together
// with IsParametersSelected.
bool TRawDataCheckForm::IsAllParametersSelected() const {
  return HasMark(kAllParametersCaption, ckChosen);
}

bool TRawDataCheckForm::IsCurvesSelected() const { return HasMark(kCurvesCaption, ckChecked); }

bool TRawDataCheckForm::IsHelpCurveSelected(int32_t index) const {
  return IsChildChecked(kHelpCurvesCaption, index);
}

bool TRawDataCheckForm::IsDownloadCurveSelected(int32_t index) const {
  return IsChildChecked(kDownloadCurvesCaption, index);
}

bool TRawDataCheckForm::IsChildChecked(const std::string& group, int32_t index) const {
  const TTreeNode* node = FindNode(group);
  // An index of -1 or one equal to Count() gives false instead of reaching past the children.
  return node && index >= 0 && index < node->Count() &&
         node->Item(index)->StateIndex() == ckChecked;
}

bool TRawDataCheckForm::IsCommandTableSelected() const {
  return HasMark(kCommandTableCaption, ckChecked);
}

void TRawDataCheckForm::TreeViewClick(TTreeNode* node) {
  if (!node) return;
  if (node != TreeView->Selected()) {
    TreeView->SetSelected(node);
    return;
  }
  switch (node->StateIndex()) {
    case ckChecked:
      SetCheckMark(*node, false);
      break;
    case ckUnchecked:
      SetCheckMark(*node, true);
      break;
    case ckNotChosen:
      ChooseOption(*node);
      break;
    // Clicking the chosen option changes nothing, so a click cannot leave the pair without a
    // choice.
    case ckChosen:
      break;
    default:
      ShowMessage("Unknown state index!");
      break;
  }
}

}  // namespace tav
