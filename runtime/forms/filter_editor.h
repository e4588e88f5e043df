#pragma once

#include "runtime/debug/debug_filter.h"
#include "runtime/forms/filter_dialog.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/controls/panel.h"

namespace tav {

// "Debug Filter": the list of filters that decides which debug lines are shown, with the
// commands to add, insert, edit and delete filters.
class TFilterEditor : public TForm {
 public:
  TFilterEditor(TComponent* owner, TDebugFilterList& filters);

  TListView* FilterListView;
  TPanel* ButtonPanel;
  TActionList* ActionList;
  TAction* AddAction;
  TAction* InsertAction;
  TAction* EditAction;
  TAction* DeleteAction;
  TButton* AddBtn;
  TButton* InsertBtn;
  TButton* EditBtn;
  TButton* DeleteBtn;
  TFilterDialog* FilterDialog;

 private:
  void FormShow(TComponent& sender);
  void AddActionExecute(TComponent& sender);
  void InsertActionExecute(TComponent& sender);
  void EditActionExecute(TComponent& sender);
  void DeleteActionExecute(TComponent& sender);
  void SelectionActionUpdate(TComponent& sender);
  void FilterListViewKeyDown(TComponent& sender, uint16_t& key, TShiftState shift);

  TAction* MakeAction(const std::string& caption, void (TFilterEditor::*execute)(TComponent&));
  TButton* MakeButton(TAction* action, int top);
  void ShowFilters();
  void SelectFilter(int index);  // selects and focuses its row
  // Asks for a new filter and puts it at index.
  void AskNewFilter(int index);

  TDebugFilterList& filters_;
};

}  // namespace tav
