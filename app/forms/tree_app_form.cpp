#include "app/forms/tree_app_form.h"

#include <string>

#include "device/language/language_manager.h"
#include "device/language/program_languages.h"
#include "device/model/entry_manager.h"

namespace tav {

namespace {

std::string WithoutAmpersands(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

// The text of the key in the program's language; a language table that is not there gives none.
std::string MenuText(const std::string& key) {
  return LanguageManager ? LanguageManager->GetText(key, ProgramLanguages.InfoSysLanguage) : "";
}

}  // namespace

TTreeAppForm::TTreeAppForm(TComponent* owner) : TForm(owner) {
  SetName("TreeAppForm");
  SetClientSize(900, 600);

  MainPanel = MakePanel(this, alClient);
  BottomPanel = MakePanel(MainPanel, alBottom);
  BottomPanel->SetHeight(17);
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetAlign(alClient);
  StatusBar1->SetParent(BottomPanel);
  LeftPanel = MakePanel(MainPanel, alLeft);
  LeftPanel->SetWidth(212);
  MainTreeView = new TTreeView(this);
  MainTreeView->SetAlign(alClient);
  MainTreeView->SetParent(LeftPanel);
  Splitter = new TSplitter(this);
  Splitter->SetAlign(alLeft);
  Splitter->SetParent(MainPanel);
  RightPanel = MakePanel(MainPanel, alClient);
  Panel = MakePanel(RightPanel, alClient);

  ActionList = new TActionList(this);
  LoginAct = new TAction(ActionList);
  LoginAct->SetCaption("&Login/Offline...");
  LoginAct->OnExecute = [this](TComponent&) {
    if (LoginRequest) LoginRequest(*this);
  };
  ExitAct = new TAction(ActionList);
  ExitAct->SetCaption("E&xit");
  ExitAct->OnExecute = [this](TComponent& sender) { ExitActExecute(sender); };

  MainMenu1 = new TMainMenu(this);
  FileMenu = MakeMenu(&MainMenu1->Items(), "&File", "FileMenu");
  LoginItem = new TMenuItem(FileMenu);
  LoginItem->SetAction(LoginAct);
  ExitItem = new TMenuItem(FileMenu);
  ExitItem->SetAction(ExitAct);
  OptionsMenu = MakeMenu(&MainMenu1->Items(), "&Options", "OptionsMenu");
  LanguageMenu = MakeMenu(OptionsMenu, "Language", "LanguageMenu");
  LanguageList = MakeMenu(LanguageMenu, "", "_LanguageList");
  WindowMenu = MakeMenu(&MainMenu1->Items(), "&Window", "WindowMenu");
  FormList = MakeMenu(WindowMenu, "", "_FormList");
  ToolsMenu = MakeMenu(&MainMenu1->Items(), "&Tools", "ToolsMenu");
  ViewList = MakeMenu(ToolsMenu, "", "_ViewList");
  for (TMenuItem* anchor : {LanguageList, FormList, ViewList}) anchor->SetVisible(false);
  SetMenu(MainMenu1);

  OnActivate = [this](TComponent& sender) { FormActivate(sender); };
  OnDeactivate = [this](TComponent& sender) { FormDeactivate(sender); };
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
}

TTreeAppForm::~TTreeAppForm() {
  RequestMenuLists(false);
  entry_manager_.reset();
}

TPanel* TTreeAppForm::MakePanel(TWinControl* parent, TAlign align) {
  auto* panel = new TPanel(this);
  panel->SetAlign(align);
  panel->BevelOuter = bvNone;
  panel->SetParent(parent);
  return panel;
}

TMenuItem* TTreeAppForm::MakeMenu(TMenuItem* parent, const std::string& caption,
                                  const std::string& name) {
  auto* item = new TMenuItem(parent);
  item->SetCaption(caption);
  item->SetName(name);
  return item;
}

void TTreeAppForm::CreateModItem(TModelManager& model) {
  entry_manager_ = std::make_unique<TEntryManager>(model, *MainTreeView);
  TTreeNode* root = MainTreeView->Item(0);
  // Before the window shows, so that its tree shows the root open: opened from here, the tree
  // view asks the entry manager for the root's children as the user's opening does.
  MainTreeView->UserExpand(root, true);
  MainTreeView->SetSelected(root);
}

void TTreeAppForm::RequestMenuLists(bool attach) {
  if (attach == menu_lists_attached_) return;
  menu_lists_attached_ = attach;
  const std::pair<TMenuListRequest*, TMenuItem*> lists[] = {
      {&WindowListRequest, FormList}, {&ToolsListRequest, ViewList},
      {&LanguageListRequest, LanguageList}};
  for (const auto& [request, anchor] : lists) {
    if (*request) (*request)(*anchor, attach);
  }
}

void TTreeAppForm::FormActivate(TComponent&) {
  RequestMenuLists(true);
  UpdateMenuLanguage();
}

void TTreeAppForm::FormDeactivate(TComponent&) { RequestMenuLists(false); }

void TTreeAppForm::UpdateMenuLanguage() {
  const std::string& language = ProgramLanguages.InfoSysLanguage;
  for (int i = 0; i < LanguageMenu->Count(); ++i) {
    TMenuItem* item = LanguageMenu->Items(i);
    item->SetChecked(WithoutAmpersands(item->Caption()) == language);
  }
  const std::pair<TMenuItem*, const char*> menus[] = {
      {FileMenu, "MenuCap_File"},         {OptionsMenu, "MenuCap_Options"},
      {WindowMenu, "MenuCap_Window"},     {ToolsMenu, "MenuCap_Tools"},
      {LanguageMenu, "MenuCap_Language"},
  };
  for (const auto& [menu, key] : menus) menu->SetCaption(MenuText(key));
  LoginAct->SetCaption(MenuText("MenuCap_Login"));
  ExitAct->SetCaption(MenuText("MenuCap_Exit"));
}

void TTreeAppForm::ExitActExecute(TComponent&) { Close(); }

void TTreeAppForm::FormClose(TComponent&, TCloseAction& action) {
  entry_manager_.reset();
  if (OnCloseCallback) OnCloseCallback(*this);
  action = caFree;
}

}  // namespace tav
