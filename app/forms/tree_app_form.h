#pragma once

#include <functional>
#include <memory>

#include "ui/action_list.h"
#include "ui/controls/panel.h"
#include "ui/controls/splitter.h"
#include "ui/controls/status_bar.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"
#include "ui/menu.h"

namespace tav {

class TEntryManager;
class TModelManager;

// Attaches (true) or detaches a shared menu list after an anchor entry of this window's menu.
using TMenuListRequest = std::function<void(TMenuItem& anchor, bool attach)>;

// The device tree window: the model tree of the project and its devices on the left, the view
// of the selected entry on the right, and the menus whose Window, Tools and Language entries are
// the main form's shared menu lists, which the active window shows. Closing it tells the main
// form, which ends the program when no main window is left.
class TTreeAppForm : public TForm {
 public:
  explicit TTreeAppForm(TComponent* owner);
  ~TTreeAppForm() override;

  TPanel* MainPanel;
  TPanel* LeftPanel;
  TTreeView* MainTreeView;
  TSplitter* Splitter;
  TPanel* RightPanel;
  TPanel* Panel;  // where the selected entry's view shows
  TPanel* BottomPanel;
  TStatusBar* StatusBar1;
  TMainMenu* MainMenu1;
  TMenuItem* FileMenu;
  TMenuItem* LoginItem;
  TMenuItem* ExitItem;
  TMenuItem* OptionsMenu;
  TMenuItem* LanguageMenu;
  TMenuItem* LanguageList;  // "_LanguageList": the anchor of the languages
  TMenuItem* WindowMenu;
  TMenuItem* FormList;  // "_FormList": the anchor of the main windows
  TMenuItem* ToolsMenu;
  TMenuItem* ViewList;  // "_ViewList": the anchor of the tool windows
  TActionList* ActionList;
  TAction* LoginAct;  // File > Login/Offline
  TAction* ExitAct;

  // Shows the model tree in the tree view, the root expanded and selected; before showing.
  void CreateModItem(TModelManager& model);
  // Checks the language now chosen and captions the menus in it.
  void UpdateMenuLanguage();

  // Set by the main form before showing.
  std::function<void(TTreeAppForm& window)> OnCloseCallback;
  std::function<void(TTreeAppForm& window)> LoginRequest;
  TMenuListRequest WindowListRequest;
  TMenuListRequest ToolsListRequest;
  TMenuListRequest LanguageListRequest;

 private:
  TPanel* MakePanel(TWinControl* parent, TAlign align);
  TMenuItem* MakeMenu(TMenuItem* parent, const std::string& caption, const std::string& name);
  void FormActivate(TComponent& sender);
  void FormDeactivate(TComponent& sender);
  void FormClose(TComponent& sender, TCloseAction& action);
  void ExitActExecute(TComponent& sender);
  void RequestMenuLists(bool attach);

  std::unique_ptr<TEntryManager> entry_manager_;
  bool menu_lists_attached_ = false;
};

}  // namespace tav
