#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/controls/splitter.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/lists/tree_view.h"

namespace tav {

class TBrAppModItem;
class TDevice;
class TDirItem;
class TEntryItem;
class TEntryManager;
class TGenericDirParameter;
class TModelItem;

// "UPID Browser": picks a parameter or a variable of one device, by walking a copy of the
// device's parameter tree and variable sections or by typing its UPID, and returns the UPID
// chosen. The copy shares the parameters and sections with the device and is not updated while
// the browser is open. GUI thread only.
class TUPIDBrowserForm : public TForm {
 public:
  explicit TUPIDBrowserForm(TComponent* owner);
  ~TUPIDBrowserForm() override;

  // Shows the browser modally on the device, at the start UPID; the UPID chosen when closed with
  // OK, else -1.
  int32_t Execute(TDevice& device, int32_t start_upid);
  // The browser on the device at the start UPID, as Execute shows it.
  void Open(TDevice& device, int32_t start_upid);

  // Enter in the UPID edit: moves to the UPID typed, or says why not.
  void TypeUPID();
  int32_t ChosenUPID() const { return chosen_upid_; }

  TPanel* MainPanel;
  TPanel* LeftPanel;
  TTreeView* MainTreeView;
  TSplitter* Splitter;
  TPanel* RightPanel;
  TPanel* Panel;
  TListView* ListView;
  TPanel* BottomPanel;
  TLabel* Label1;
  TEdit* UPIDEdt;
  TLabel* PathLbl;
  TButton* OkBtn;
  TButton* Button2;  // Cancel

 private:
  // What the list shows.
  enum TListed { lsNothing, lsDirectory, lsSection, lsItems };

  void BuildTree();
  void FreeTree();
  // The tree path of what the UPID names, when the user may read it; else false and the path of
  // the parameter root.
  bool FindPath(int32_t upid, std::string& path) const;
  void GoTo(int32_t upid, const std::string& path);
  void SelectTreePath(const std::string& path);
  void TreeChanged();
  void ListEntry(TEntryItem& entry);
  void ListDirectory(TGenericDirParameter& directory);
  void ListSection(const TDirItem& section);
  void ListItems(const TModelItem& item);
  void SelectSearched();
  void ListViewChange();
  void ListViewDblClick();
  void ShowChoice(int32_t upid, const std::string& path);
  // The tree path of the selected node's child of that caption.
  std::string ChildPath(const std::string& caption) const;
  std::string Root() const;  // the device's caption and the root separator

  TDevice* device_ = nullptr;
  uint8_t access_mask_ = 0;
  int32_t chosen_upid_ = -1;
  int32_t searched_upid_ = -1;
  TBrAppModItem* model_ = nullptr;
  std::unique_ptr<TEntryManager> entries_;
  TModelItem* parameters_item_ = nullptr;
  TModelItem* variables_item_ = nullptr;
  TEntryItem* listed_entry_ = nullptr;
  TListed listed_ = lsNothing;
};

// The one UPID browser; nullptr until the start-up creates it.
extern TUPIDBrowserForm* UPIDBrowserForm;

}  // namespace tav
