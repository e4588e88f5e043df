#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/splitter.h"
#include "ui/controls/status_bar.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/lists/tree_view.h"
#include "ui/menu.h"

namespace tav {

class TScrModel;
class TScriptDebugger;

// The stored text of a script by its storage name; "" when it cannot be read.
using TScriptTextSource = std::function<std::string(const std::string& storage_name)>;

// "Script Debugger": one page per script with the current position in bold and the breakpoints
// in red, the stacks and name spaces as trees, the count of live script values, and the
// commands Run, Step Into, Step Over and Toggle Break. It shows what its model reports.
class TScrView : public TForm {
 public:
  TScrView(TComponent* owner, TScriptTextSource text_source);
  ~TScrView() override;

  TPanel* ButtonPanel;
  TButton* RunBtn;
  TButton* StepIntoBtn;
  TButton* StepOverBtn;
  TButton* TglBrkBtn;
  TPageControl* ScriptPgCtrl;
  TPanel* DbgViews;
  TTreeView* OpStkView;
  TSplitter* DVSplitter1;
  TTreeView* DictStkView;
  TSplitter* DVSplitter2;
  TTreeView* CallStkView;
  TSplitter* DVSplitter3;
  TTreeView* NameSpaceView;
  TSplitter* Splitter1;
  TListView* VarView;
  TStatusBar* StatusBar;
  TPopupMenu* PopupMenu;
  TMenuItem* ViewMenu;
  TActionList* DbgActionList;
  TAction* RunAction;
  TAction* StepIntoAction;
  TAction* StepOverAction;
  TAction* ToggleBreakAction;

  TScrModel* Model() const { return model_; }
  // The model's changes reach this window from now on; nullptr: the model has gone.
  void SetModel(TScrModel* model);
  // The page of a script by its storage ID.
  TRichEdit& EditForID(uint16_t id) const;
  // The rich edit's position of a byte offset into the page's stored text, and back.
  int EditPosition(uint16_t id, int32_t offset) const;
  int32_t TextOffset(uint16_t id, int position) const;
  void LayoutViews();

  // Called as the window goes.
  std::function<void()> OnDestroyed;

 private:
  struct TPage {
    uint16_t id;
    TTabSheet* sheet;
    TRichEdit* edit;
    std::vector<int32_t> line_starts;  // byte offsets of the stored text's lines
  };

  void ScrModelChange(TScrModel& model);
  void AddPage(uint16_t id);
  void FreePages();
  const TPage& PageForID(uint16_t id) const;
  void EnableCommands(bool enabled);
  void RefreshViews();
  void ShowPage(uint16_t id);
  // Changes the font of the range (in bytes of the stored text) by the change.
  void Mark(uint16_t id, int32_t start, int32_t length, const std::function<void(TFont&)>& change);
  void ToggleBreakActionExecute();
  void FormClose(TCloseAction& action);
  std::string ClassName() const;

  TScriptTextSource text_source_;
  TScrModel* model_ = nullptr;
  std::vector<TPage> pages_;
};

}  // namespace tav
