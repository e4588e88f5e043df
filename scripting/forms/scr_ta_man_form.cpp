/*
 * Lists the active script tasks and lets the user abort the selected one. A refresh task runs
 * RefreshStep repeatedly: each step updates the rows, then waits for signal_, which the task
 * manager's change handler sets, or for the interval to pass. A row holds its task only as an ID
 * in text form, so an abort parses the ID and looks the task up again. ScriptTaskManager may be
 * null, which gives an empty list and no change handler.
 */
#include "scripting/forms/scr_ta_man_form.h"

#include <charconv>
#include <memory>
#include <vector>

#include "script/interpreter/sl_context.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/canvas.h"
#include "ui/shorten_path.h"

namespace tav {

namespace {
constexpr int kNameColumn = 1;
// The "Name" column's text keeps this margin to the column's edge.
constexpr int kNameMargin = 12;

// The pointers serve a single refresh and are not kept between steps, since a task can end in the
// meantime.
std::vector<TScriptTaskInterface*> ActiveTasks() {
  std::vector<TScriptTaskInterface*> active;
  if (!ScriptTaskManager) return active;
  for (int32_t index = 0; index < ScriptTaskManager->GetCount(); ++index) {
    TScriptTaskInterface* task = ScriptTaskManager->GetTask(index);
    if (task->IsActive()) active.push_back(task);
  }
  return active;
}

TScriptTaskInterface* TaskWithID(uint32_t id) {
  if (!ScriptTaskManager) return nullptr;
  for (int32_t index = 0; index < ScriptTaskManager->GetCount(); ++index) {
    TScriptTaskInterface* task = ScriptTaskManager->GetTask(index);
    // Activity is not tested here, so a task that has left the list's active set is still found
    // while the manager holds it.
    if (task->GetID() == id) return task;
  }
  return nullptr;
}

void Beep() {
  if (TApplication* application = Application()) application->Desktop().Beep();
}
}  // namespace

TScrTaManForm::TScrTaManForm(TComponent* owner)
    : TForm(owner), refresh_task_("ScrTaMan.FormCreate") {
  SetName("ScrTaManForm");
  SetCaption("Script task manager");
  SetClientSize(324, 187);
  SetPosition(poScreenCenter);

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alBottom);
  Panel1->BevelOuter = bvNone;
  Panel1->SetParent(this);

  AbortBitBtn = new TButton(this);
  AbortBitBtn->SetCaption("Abort task");
  AbortBitBtn->SetBounds(216, 8, 100, 25);
  AbortBitBtn->SetParent(Panel1);
  AbortBitBtn->OnClick = [this](TComponent&) { AbortBitBtnClick(); };

  ScriptTaskList = new TListView(this);
  ScriptTaskList->SetAlign(alClient);
  ScriptTaskList->AddColumn("ID", 40);
  ScriptTaskList->AddColumn("Name", 200);
  ScriptTaskList->AddColumn("State", 80);
  ScriptTaskList->SetParent(this);

  refresh_task_.OnExecute = [this](TKxTask&) { RefreshStep(); };
  refresh_task_.Start();
  signal_.SetSignal(false);
  refresh_task_.WaitFor(signal_, kRefreshIntervalMs);
  // The form's address is the key of the handler, by which the destructor removes it again.
  if (ScriptTaskManager)
    ScriptTaskManager->AddChangeHandler(this,
                                        [this](TScriptTaskManager&) { signal_.SetSignal(true); });
}

TScrTaManForm::~TScrTaManForm() {
  // The handler captures this form and sets signal_, so it has to be gone before the members are
  // destroyed.
  if (ScriptTaskManager) ScriptTaskManager->RemoveChangeHandler(this);
  refresh_task_.Stop();
}

std::string TScrTaManForm::StateText(int state) {
  // The mask keeps the low seven bits, so flags above them do not change the text: 0x82 gives 2,
  // "Waiting".
  switch (state & 0x7F) {
    case 0: return "Idle";
    case 1: return "Running";
    case 2: return "Waiting";
    case 3: return "Continuing";
    case 4: return "Breakpoint";
    case 5: return "Running";  // its time slice used up
    case 6: return "Finished";
    default: return "Unknown";
  }
}

void TScrTaManForm::RefreshStep() {
  RefreshList();
  // Cleared before the wait, as a signal still set by the last change would end the wait at once.
  signal_.SetSignal(false);
  refresh_task_.WaitFor(signal_, kRefreshIntervalMs);
}

std::string TScrTaManForm::ShortName(const TSLContext& context) const {
  // A column shown 200 pixels wide leaves 200 - 12 = 188 for the name.
  const int width = ScriptTaskList->ShownWidth(kNameColumn) - kNameMargin;
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  // The measuring canvas needs the list's font, or the shortened name would be fitted to other
  // widths than those it is drawn with.
  canvas->Font = ScriptTaskList->Font();
  return ShortenPath(context.ScriptName(), width,
                     [&canvas](const std::string& text) { return canvas->TextWidth(text); });
}

void TScrTaManForm::RefreshList() {
  const std::vector<TScriptTaskInterface*> tasks = ActiveTasks();
  // Rows are reused and only their number is adjusted: going from five tasks to three deletes the
  // last two rows. A row therefore belongs to a position, not to a task, and may show another task
  // after a refresh.
  const int count = static_cast<int>(tasks.size());
  while (ScriptTaskList->Count() > count) ScriptTaskList->Delete(ScriptTaskList->Count() - 1);
  while (ScriptTaskList->Count() < count) {
    TListItem* item = ScriptTaskList->Add();
    // Both subitems are made here because the loop below writes them by index.
    item->AddSubItem("");
    item->AddSubItem("");
  }
  for (int row = 0; row < count; ++row) {
    TListItem* item = ScriptTaskList->Item(row);
    item->SetCaption(std::to_string(tasks[row]->GetID()));
    if (const TSLContext* context = tasks[row]->GetContext()) {
      item->SetSubItem(0, ShortName(*context));
      item->SetSubItem(1, StateText(context->GetState()));
    } else {
      item->SetSubItem(0, "-- no context --");
      item->SetSubItem(1, "-");
    }
  }
}

void TScrTaManForm::AbortBitBtnClick() {
  const TListItem* selected = ScriptTaskList->Selected();
  if (!selected) return Beep();
  uint32_t id = 0;
  // Refers to the row's own text, so it is parsed before the dialog opens and not used after it,
  // when a refresh may have changed the row.
  const std::string& caption = selected->Caption();
  // The whole caption must be a number that fits 32 bits: "12" gives 12, while "12x" stops before
  // the end and an empty caption is an error. Either failure only beeps, as does an ID whose task
  // is gone.
  const auto [end, error] = std::from_chars(caption.data(), caption.data() + caption.size(), id);
  if (error != std::errc() || end != caption.data() + caption.size() || !TaskWithID(id))
    return Beep();
  if (MessageDlg("WARNING: Terminating a script can cause undesired results including loss of "
                 "data and program instability. Are you sure you want to terminate the script?",
                 mtWarning, mbYesNo) != mrYes)
    return;
  // IDs are never used again: a task that ended meanwhile is not found, whatever now lives at
  // its address.
  if (TScriptTaskInterface* task = TaskWithID(id)) task->Abort();
}

}  // namespace tav
