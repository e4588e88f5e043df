/*
 * Keeps a debugger window in step with its model. Each model change arrives at ScrModelChange,
 * which reads the model and updates the pages, the stack views, the status text and the enabled
 * commands. Input goes the other way: Run and the steps go to the model's task, a breakpoint
 * toggle goes to the model, and its result returns as another change. Positions in the model are
 * byte offsets into the stored text, while the rich edits have their own, so each page keeps the
 * line starts that translate between them. A script's page must be added before anything in it is
 * marked.
 */
#include "scripting/debugger/scr_view.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/objects/ref_obj_manager.h"
#include "runtime/text/format.h"
#include "script/composites/sl_stack.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/paths/file_name_part.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task.h"
#include "scripting/debugger/outliner.h"
#include "scripting/debugger/scr_model.h"
#include "ui/keys.h"

namespace tav {

namespace {
// The order Operand Stack, Dict Stack, Exe Stack, Name Space, Var View is shared by the View menu,
// LayoutViews and RefreshViews; a new view has to take the same index in all three.
constexpr int kViewItems = 5;

// The lines of a text and where each starts; CR, LF and CR LF each end a line.
struct TSplitText {
  // Without their line ends; lines[i] begins at byte starts[i], so both vectors have the same
  // size.
  std::vector<std::string> lines;
  std::vector<int32_t> starts;
};

// "a\r\nb" gives the lines "a" and "b" with the starts 0 and 3. An empty text gives one empty line
// at 0, and a text that ends with a line end gives an empty last line, so there is at least one
// line and the first start is 0.
TSplitText SplitText(const std::string& text) {
  TSplitText split;
  size_t start = 0;
  // The index runs up to the size itself, one past the last byte, to close the last line, which
  // has no line end of its own.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    split.starts.push_back(static_cast<int32_t>(start));
    split.lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF, which would otherwise end a second, empty line.
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return split;
}
}  // namespace

TScrView::TScrView(TComponent* owner, TScriptTextSource text_source)
    : TForm(owner), text_source_(std::move(text_source)) {
  SetName("ScrView");
  SetCaption("Script Debugger");
  SetClientSize(627, 437);
  SetPosition(poScreenCenter);

  DbgActionList = new TActionList(this);
  const auto action = [this](const std::string& caption, uint16_t key, std::function<void()> run) {
    auto* made = new TAction(DbgActionList);
    made->SetCaption(caption);
    made->SetHint(caption);
    made->ShortCut = key;
    made->OnExecute = [run = std::move(run)](TComponent&) { run(); };
    return made;
  };
  // Looked up each time a command runs, since the model and its task can change after the window
  // is built. Without a model, or with a task of another class, the command does nothing.
  const auto task = [this]() -> TScriptTask* {
    return model_ ? dynamic_cast<TScriptTask*>(model_->Task()) : nullptr;
  };
  RunAction = action("Run", VK_F9, [task] { if (TScriptTask* t = task()) t->Run(); });
  StepIntoAction =
      action("Step Into", VK_F7, [task] { if (TScriptTask* t = task()) t->StepInto(); });
  StepOverAction =
      action("Step Over", VK_F8, [task] { if (TScriptTask* t = task()) t->StepOver(); });
  ToggleBreakAction = action("Toggle Break", VK_F5, [this] { ToggleBreakActionExecute(); });

  ButtonPanel = new TPanel(this);
  ButtonPanel->SetHeight(33);
  ButtonPanel->SetAlign(alTop);
  ButtonPanel->SetParent(this);
  // The two arrays pair up by index. The buttons are 88 wide at a pitch of 92, so they start at 4,
  // 96, 188 and 280.
  TButton** buttons[] = {&RunBtn, &StepIntoBtn, &StepOverBtn, &TglBrkBtn};
  TAction* actions[] = {RunAction, StepIntoAction, StepOverAction, ToggleBreakAction};
  for (int i = 0; i < 4; ++i) {
    *buttons[i] = new TButton(this);
    (*buttons[i])->SetAction(actions[i]);
    (*buttons[i])->SetCaption(actions[i]->Caption());
    (*buttons[i])->SetBounds(4 + 92 * i, 4, 88, 25);
    (*buttons[i])->SetParent(ButtonPanel);
  }

  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(200);
  StatusBar->SetParent(this);

  DbgViews = new TPanel(this);
  DbgViews->SetHeight(160);
  DbgViews->SetAlign(alBottom);
  DbgViews->BevelOuter = bvNone;
  DbgViews->SetParent(this);
  // The tags 0 to 8 given to the trees, the splitters and the list follow the order of the array
  // in LayoutViews: even for views, odd for splitters.
  const auto tree = [this](intptr_t tag) {
    auto* view = new TTreeView(this);
    view->ReadOnly = true;
    view->Tag = tag;
    view->SetParent(DbgViews);
    return view;
  };
  const auto splitter = [this](intptr_t tag) {
    auto* bar = new TSplitter(this);
    bar->Tag = tag;
    bar->SetParent(DbgViews);
    return bar;
  };
  OpStkView = tree(0);
  DVSplitter1 = splitter(1);
  DictStkView = tree(2);
  DVSplitter2 = splitter(3);
  CallStkView = tree(4);
  DVSplitter3 = splitter(5);
  NameSpaceView = tree(6);
  Splitter1 = splitter(7);
  VarView = new TListView(this);
  VarView->Tag = 8;
  VarView->AddColumn("Name", 100);
  VarView->AddColumn("Value", 52);
  VarView->SetParent(DbgViews);

  ScriptPgCtrl = new TPageControl(this);
  ScriptPgCtrl->SetAlign(alClient);
  ScriptPgCtrl->SetParent(this);

  PopupMenu = new TPopupMenu(this);
  ViewMenu = new TMenuItem(&PopupMenu->Items());
  ViewMenu->SetCaption("View");
  for (const char* caption :
       {"Operand Stack", "Dict Stack", "Exe Stack", "Name Space", "Var View"}) {
    auto* item = new TMenuItem(ViewMenu);
    item->SetCaption(caption);
    item->SetChecked(ViewMenu->Count() <= 2);
    // Checking an item only makes room for its view; the contents come with the next RefreshViews,
    // which fills the checked views alone.
    item->OnClick = [this, item](TComponent&) {
      item->SetChecked(!item->Checked());
      LayoutViews();
    };
  }
  for (TAction* command : actions) (new TMenuItem(&PopupMenu->Items()))->SetAction(command);
  SetPopupMenu(PopupMenu);

  OnClose = [this](TComponent&, TCloseAction& close) { FormClose(close); };
  // The commands stay off until the model reports mcStarted or mcHalted. Both calls need the
  // actions, menu items and views made above, so they come last.
  EnableCommands(false);
  LayoutViews();
}

// The model's handler holds a pointer to this window, so it has to be removed before the window
// goes. OnDestroyed then lets the debugger drop its own pointer.
TScrView::~TScrView() {
  SetModel(nullptr);
  if (OnDestroyed) OnDestroyed();
}

std::string TScrView::ClassName() const { return ClassNameOf(typeid(*this)); }

// The former model loses its handler first, so that only the current one calls this window;
// ScrModelChange relies on that and throws for another model.
void TScrView::SetModel(TScrModel* model) {
  if (model_) model_->SetHandler(nullptr);
  model_ = model;
  if (model_) model_->SetHandler([this](TScrModel& changed) { ScrModelChange(changed); });
}

// Closing the window aborts the running task. With a model attached the window is only hidden,
// because the next mcReset shows it again.
void TScrView::FormClose(TCloseAction& action) {
  if (model_ && model_->Task()) model_->Task()->Abort();
  // Without its debugger nothing reaches the window again.
  action = model_ ? caHide : caFree;
}

void TScrView::EnableCommands(bool enabled) {
  for (TAction* command : {RunAction, StepIntoAction, StepOverAction, ToggleBreakAction})
    command->SetEnabled(enabled);
}

// Shares the width equally among the checked views, with a splitter between neighbours. For two
// views in a width of 627 each share is 313: the first view lies at 1 with width 310, the splitter
// at 311 with width 3, the second view at 314. The last view is aligned to the client area and so
// takes up what the division leaves over. With nothing checked the division is never reached.
void TScrView::LayoutViews() {
  // The view of menu item n is at 2 * n and the splitter to its right at 2 * n + 1.
  TControl* views[2 * kViewItems - 1] = {OpStkView,     DVSplitter1, DictStkView,
                                         DVSplitter2,   CallStkView, DVSplitter3,
                                         NameSpaceView, Splitter1,   VarView};
  // Everything is hidden and unaligned first, so that views unchecked since the last layout vanish
  // and no former alignment acts on the new bounds.
  for (TControl* control : views) {
    control->SetVisible(false);
    control->SetEnabled(false);
    control->SetAlign(alNone);
  }
  int checked = 0;
  for (int item = 0; item < kViewItems; ++item) checked += ViewMenu->Items(item)->Checked();
  const int width = DbgViews->Width();
  int placed = 0;
  for (int item = 0; item < kViewItems; ++item) {
    if (!ViewMenu->Items(item)->Checked()) continue;
    const bool last = placed + 1 == checked;
    TControl& view = *views[2 * item];
    view.SetBounds(width / checked * placed + 1, 0, width / checked - 3, DbgViews->Height());
    view.SetAlign(last ? alClient : alLeft);
    view.SetVisible(true);
    view.SetEnabled(true);
    // The last view gets no splitter. This also keeps the index in range: VarView has none after
    // it in the array, and when it is checked it is the last.
    if (checked > 1 && !last) {
      TControl& bar = *views[2 * item + 1];
      bar.SetBounds(width / checked * (placed + 1) - 2, 0, 3, DbgViews->Height());
      bar.SetAlign(alLeft);
      bar.SetVisible(true);
      bar.SetEnabled(true);
    }
    ++placed;
  }
}

// Without a context of the expected class the views keep what they showed before.
void TScrView::RefreshViews() {
  auto* context = model_ ? dynamic_cast<TSLContextImplementation*>(model_->Context()) : nullptr;
  if (!context) return;
  const TOutliner outliner;
  const auto checked = [this](int item) { return ViewMenu->Items(item)->Checked(); };
  if (checked(0)) outliner.Fill(*OpStkView, context->OperandStack().Stack());
  if (checked(1)) outliner.Fill(*DictStkView, context->DictionaryStack().Stack());
  if (checked(2)) outliner.Fill(*CallStkView, context->ExecutionStack().Stack());
  if (checked(3)) outliner.Fill(*NameSpaceView, context->Namespaces());
  if (checked(4)) {
    VarView->Clear();
    const std::pair<const char*, int32_t> rows[] = {
        {"ObjectCount", RefObjManager.LiveObjects()}, {"RefCount", RefObjManager.References()}};
    for (const auto& [name, value] : rows) {
      TListItem* item = VarView->Add();
      item->SetCaption(name);
      item->AddSubItem(std::to_string(value));
    }
  }
}

// The entries point to the deleted sheets, so the list has to be emptied along with them.
void TScrView::FreePages() {
  for (const TPage& page : pages_) delete page.sheet;
  pages_.clear();
}

// The tag carries the storage ID, from which ToggleBreakActionExecute finds the script of the
// active page. The edit receives lines without their ends, so the starts in the stored text are
// kept beside it. Without a text source the page still exists, with one empty line.
void TScrView::AddPage(uint16_t id) {
  const std::string name = CurrentStorageManager().StorageIDs().GetIDInfo(id).Name;
  TPage page{id, new TTabSheet(this), nullptr, {}};
  page.sheet->SetCaption(FileNamePart(name, fpName));
  page.sheet->Tag = id;
  page.sheet->SetPageControl(ScriptPgCtrl);
  page.edit = new TRichEdit(this);
  page.edit->SetAlign(alClient);
  page.edit->SetReadOnly(true);
  page.edit->ScrollBars = ssVertical;
  page.edit->SetParent(page.sheet);
  TSplitText split = SplitText(text_source_ ? text_source_(name) : std::string());
  page.edit->Lines().Assign(split.lines);
  page.line_starts = std::move(split.starts);
  pages_.push_back(std::move(page));
}

// Throws for an ID that AddPage has not seen since the last reset.
const TScrView::TPage& TScrView::PageForID(uint16_t id) const {
  const auto found =
      std::find_if(pages_.begin(), pages_.end(), [id](const TPage& page) { return page.id == id; });
  if (found == pages_.end()) throw Exception(Format("%s.GetEditForID: internal error", ClassName()));
  return *found;
}

TRichEdit& TScrView::EditForID(uint16_t id) const { return *PageForID(id).edit; }

// The line is the last one that starts at or before the offset. With the starts 0 and 3, offset 4
// is column 1 of the second line; the edit itself says where that line begins, so its way of
// counting line ends does not matter.
int TScrView::EditPosition(uint16_t id, int32_t offset) const {
  const TPage& page = PageForID(id);
  const auto after = std::upper_bound(page.line_starts.begin(), page.line_starts.end(), offset);
  // Only a negative offset gets here, since the first line starts at 0.
  if (after == page.line_starts.begin()) return 0;
  const int line = static_cast<int>(after - page.line_starts.begin()) - 1;
  return page.edit->LineStart(line) + (offset - page.line_starts[line]);
}

// The reverse of EditPosition: with the starts 0 and 3, column 1 of the second line is byte 4. A
// line that the stored text does not have gives 0.
int32_t TScrView::TextOffset(uint16_t id, int position) const {
  const TPage& page = PageForID(id);
  const int line = page.edit->LineOf(position);
  if (line >= static_cast<int>(page.line_starts.size())) return 0;
  return page.line_starts[line] + page.edit->ColumnOf(position);
}

void TScrView::ShowPage(uint16_t id) { ScriptPgCtrl->SetActivePage(PageForID(id).sheet); }

// Goes position by position, so that each keeps the font attributes that the change leaves alone,
// such as bold under a new colour. Both ends are translated on their own, because a range across
// line ends can differ in length between text and edit. An empty range changes no font, but still
// moves the caret and brings the page to the front.
void TScrView::Mark(uint16_t id, int32_t start, int32_t length,
                    const std::function<void(TFont&)>& change) {
  TRichEdit& edit = EditForID(id);
  const int first = EditPosition(id, start);
  const int end = EditPosition(id, start + length);
  for (int position = first; position < end; ++position) {
    TFont font = edit.Attributes(position);
    change(font);
    edit.SetAttributes(position, 1, font);
  }
  edit.SetSelection(first, 0);
  ShowPage(id);
}

void TScrView::ScrModelChange(TScrModel& model) {
  if (&model != model_) throw Exception(ClassName() + ".ScrModelChange: internal error");
  const uint16_t id = model.CurrentID();
  const auto colour = [](TColor color) { return [color](TFont& font) { font.Color = color; }; };
  switch (model.Change()) {
    // The pages go because their scripts are forgotten; mcScriptAdded brings the new ones.
    case mcReset:
      FreePages();
      EnableCommands(false);
      LayoutViews();
      Show();
      StatusBar->SetPanelText(0, "");
      SetCaption("ScriptDebugger - [" +
                 FileNamePart(model.Context() ? model.Context()->ScriptName() : "", fpName) + "]");
      break;
    case mcScriptAdded:
      AddPage(id);
      break;
    case mcStepRequested:
    case mcRunRequested:
      EnableCommands(false);
      break;
    case mcHalted:
      RefreshViews();
      EnableCommands(true);
      break;
    case mcRuntimeError:
      RefreshViews();
      break;
    case mcFinished:
      RefreshViews();
      EnableCommands(false);
      break;
    case mcStarted:
      EnableCommands(true);
      break;
    // Adds bold and leaves the colour, so a breakpoint at the position stays red.
    case mcPositionShown: {
      const TTextSelection& position = model.Selection(id)->Position;
      Mark(id, position.Start, position.Length, [](TFont& font) { font.Style |= fsBold; });
      break;
    }
    // Takes the bold away and sets the colour anew: red if a breakpoint starts where the position
    // does, otherwise black.
    case mcPositionLeft: {
      const TScriptSelection& selection = *model.Selection(id);
      const TTextSelection& position = selection.Position;
      const bool breakpoint =
          std::any_of(selection.Breakpoints.begin(), selection.Breakpoints.end(),
                      [&position](const TBreakpoint& b) { return b.Start == position.Start; });
      Mark(id, position.Start, position.Length, [breakpoint](TFont& font) {
        font.Style &= static_cast<uint8_t>(~fsBold);
        font.Color = breakpoint ? clRed : clBlack;
      });
      break;
    }
    case mcPositionCleared: {
      const TTextSelection& position = model.Selection(id)->Position;
      Mark(id, position.Start, position.Length, colour(clGray));
      break;
    }
    // The text loses its red: it turns gray if the script's position is in the cleared state, the
    // colour mcPositionCleared uses, and black otherwise.
    case mcBreakpointCleared: {
      const TBreakpoint& breakpoint = model.CurrentBreakpoint();
      const bool cleared = model.Selection(id)->Position.Value == psCleared;
      Mark(id, breakpoint.Start, breakpoint.Length, colour(cleared ? clGray : clBlack));
      break;
    }
    case mcBreakpointSet: {
      const TBreakpoint& breakpoint = model.CurrentBreakpoint();
      Mark(id, breakpoint.Start, breakpoint.Length, colour(clRed));
      break;
    }
    case mcStatusText:
      StatusBar->SetPanelText(0, model.StatusText());
      break;
  }
}

// Colours nothing itself: if the caret is on a name element, the model changes the breakpoint and
// reports it, and ScrModelChange marks the text.
void TScrView::ToggleBreakActionExecute() {
  const TTabSheet* sheet = ScriptPgCtrl->ActivePage();
  if (!sheet || !model_) return;
  const auto id = static_cast<uint16_t>(sheet->Tag);
  model_->ToggleBreak(id, TextOffset(id, EditForID(id).Caret()));
}

}  // namespace tav
