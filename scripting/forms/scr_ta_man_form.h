#pragma once

#include <string>

#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TSLContext;

// "Script task manager": the active script tasks of ScriptTaskManager with their ID, script
// name and interpreter state, and a command that aborts one. Its refresh task keeps the list
// current while the window lives, shown or not: at once when the manager's list changes, else
// once a refresh interval.
class TScrTaManForm : public TForm {
 public:
  static constexpr int32_t kRefreshIntervalMs = 1000;

  explicit TScrTaManForm(TComponent* owner);
  ~TScrTaManForm() override;

  TListView* ScriptTaskList;
  TPanel* Panel1;
  TButton* AbortBitBtn;

  // The text of a context state as the "State" column shows it.
  static std::string StateText(int state);

 private:
  void RefreshStep();
  void RefreshList();
  void AbortBitBtnClick();
  std::string ShortName(const TSLContext& context) const;

  TKxSignal signal_;
  TKxTask refresh_task_;  // after signal_, so that it goes before it
};

}  // namespace tav
