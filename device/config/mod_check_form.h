#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/config/check_tree_form.h"

namespace tav {

class TDataInterface;
class TSLArray;

// The check tree with which the user chooses what a configuration export or
// import takes: the data interfaces of a device and their items (export), or
// the items of a file grouped by type (import). A click on the selected node
// toggles it with its descendants; checking also checks its ancestors,
// unchecking unchecks every ancestor left without a checked child. OK writes
// the choice back into what Init was given; Cancel changes nothing.
class TModCheckForm : public TCheckTreeForm {
 public:
  // The nodes' state images.
  static constexpr int kChecked = 1;
  static constexpr int kUnchecked = 2;

  explicit TModCheckForm(TComponent* owner);

  // Drops from interfaces those without items and those whose ExportFlags lack
  // the bit of the device type (1 online, 2 offline; other types keep all), and
  // lists the rest with every item ticked and selected. After OK, interfaces
  // holds the ticked ones and each item's selection says whether it stays
  // ticked.
  void InitExport(std::vector<TDataInterface*>& interfaces, int32_t device_type);
  // Lists the items of a file ("Info" "Type" and "Name"), one group per run of
  // equal types, curves under "Download Curve" or "Help Curve". After OK, items
  // holds the ticked ones.
  void InitImport(TSLArray& items);

  // The user presses the mouse on a node: on the selected node it toggles it,
  // else it selects it.
  void TreeViewClick(TTreeNode* node) override;

 private:
  enum TMode { cmNone, cmExport, cmImport };

  TTreeNode* AddNode(TTreeNode* parent, const std::string& text);
  // The group's sub-group of that caption, made on first need.
  TTreeNode* SubGroup(TTreeNode* group, const std::string& caption);
  void FormClose(TComponent& sender, TCloseAction& action);
  void TakeExportChoice();
  void TakeImportChoice();

  TMode mode_ = cmNone;
  std::vector<TDataInterface*>* interfaces_ = nullptr;
  TSLArray* items_ = nullptr;
  bool ready_ = false;
};

// The one selection dialog; nullptr until the start-up creates it.
extern TModCheckForm* ModCheckForm;

}  // namespace tav
