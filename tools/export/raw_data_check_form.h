#pragma once

#include <string>

#include "device/config/check_tree_form.h"

namespace tav {

class TCommandTableService;
class TParameterService;

// The check tree with which the user chooses what the raw-data export writes: the parameters,
// all of them or only those changed, and the command table's entries. A click on the selected node toggles its box, with its
// descendants and ancestors, or chooses its option. The tree stays after closing, for the caller
// to read.
class TRawDataCheckForm : public TCheckTreeForm {
 public:
  explicit TRawDataCheckForm(TComponent* owner);

  // Builds the tree: without a parameter service "Parameters" has no mark and cannot be chosen;
  // "Command Table Entries" only for an available table that has entries.
  void Init(TParameterService* parameters, const TCommandTableService* command_table);

  bool IsExportSelected() const;         // the root "Export Raw Data" is checked
  bool IsParametersSelected() const;     // "Parameters" is checked
  bool IsAllParametersSelected() const;  // "All Parameters" rather than the changed ones
  bool IsCommandTableSelected() const;   // "Command Table Entries" is checked

  // The user presses the mouse on a node: on the selected node it takes the click, else it
  // selects it. A node without a mark says "Unknown state index!".
  void TreeViewClick(TTreeNode* node) override;

 private:
  TTreeNode* AddNode(TTreeNode* parent, const std::string& text, int mark);
  // The first node of that caption, or nullptr.
  const TTreeNode* FindNode(const std::string& caption) const;
  bool HasMark(const std::string& caption, int mark) const;
};

}  // namespace tav
