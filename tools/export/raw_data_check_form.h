#pragma once

#include <cstdint>
#include <string>

#include "device/config/check_tree_form.h"

namespace tav {

class TCommandTableService;
class TCurveService;
class TParameterService;

// The check tree with which the user chooses what the raw-data export writes: the parameters,
// all of them or only those changed, the drive's help and download curves one by one, and the
// command table's entries. A click on the selected node toggles its box, with its descendants and
// ancestors, or chooses its option. The tree stays after closing, for the caller to read.
class TRawDataCheckForm : public TCheckTreeForm {
 public:
  explicit TRawDataCheckForm(TComponent* owner);

  // Builds the tree: without a parameter service "Parameters" has no mark and cannot be chosen;
  // "Curves" only for a service that holds curves, each named with its ID, the download curves
  // checked and the help curves not; "Command Table Entries" only for an available table that
  // has entries.
  void Init(TParameterService* parameters, const TCurveService* curves,
            const TCommandTableService* command_table);

  bool IsExportSelected() const;         // the root "Export Raw Data" is checked
  bool IsParametersSelected() const;     // "Parameters" is checked
  bool IsAllParametersSelected() const;  // "All Parameters" rather than the changed ones
  bool IsCurvesSelected() const;         // "Curves" is checked
  // The curve of that index in the service's help or download list is checked.
  bool IsHelpCurveSelected(int32_t index) const;
  bool IsDownloadCurveSelected(int32_t index) const;
  bool IsCommandTableSelected() const;   // "Command Table Entries" is checked

  // The user presses the mouse on a node: on the selected node it takes the click, else it
  // selects it. A node without a mark says "Unknown state index!".
  void TreeViewClick(TTreeNode* node) override;

 private:
  TTreeNode* AddNode(TTreeNode* parent, const std::string& text, int mark);
  // The first node of that caption, or nullptr.
  const TTreeNode* FindNode(const std::string& caption) const;
  bool HasMark(const std::string& caption, int mark) const;
  // The index-th node below the group of that caption is checked.
  bool IsChildChecked(const std::string& group, int32_t index) const;
};

}  // namespace tav
