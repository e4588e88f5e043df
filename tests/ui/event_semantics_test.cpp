// What setting a value in code fires, and what the same change by the user fires.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/form.h"
#include "ui/lists/list_box.h"
#include "ui/lists/list_view.h"
#include "ui/controls/memo.h"
#include "ui/menu.h"
#include "ui/controls/page_control.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/spin_edit.h"
#include "ui/lists/string_grid.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// A form with one control of each kind that fires events; every handler notes its name.
class TEventForm : public TForm {
 public:
  // Keeps a reference to the caller's list, which must outlive the form and which the test reads
  // after acting. An event noted while the form is being built would stand in front of the events
  // of the case and fail it.
  explicit TEventForm(std::vector<std::string>& fired) : TForm(nullptr), fired_(fired) {
    CheckBox = Make<TCheckBox>();
    CheckBox->OnClick = Note("CheckBoxClick");
    ComboBox = Make<TComboBox>();
    // Here and below, the contents go in before the handlers are set, so that filling a control is
    // not noted as an event.
    ComboBox->Items().Assign({"a", "b", "c"});
    ComboBox->OnChange = Note("ComboBoxChange");
    Edit = Make<TEdit>();
    Edit->OnChange = Note("EditChange");
    Memo = Make<TMemo>();
    Memo->OnChange = Note("MemoChange");
    ListBox = Make<TListBox>();
    ListBox->Items().Assign({"a", "b"});
    ListBox->OnClick = Note("ListBoxClick");
    Radio1 = Make<TRadioButton>();
    Radio1->OnClick = Note("Radio1Click");
    Radio2 = Make<TRadioButton>();
    Radio2->OnClick = Note("Radio2Click");
    RadioGroup = Make<TRadioGroup>();
    RadioGroup->Items().Assign({"x", "y"});
    RadioGroup->OnClick = Note("RadioGroupClick");
    PageControl = Make<TPageControl>();
    // Goes over the addresses of the two members so that each new sheet is stored in its own.
    // Their order makes Sheet2 the page with index 1, which both page cases turn to.
    for (TTabSheet** sheet : {&Sheet1, &Sheet2}) {
      *sheet = new TTabSheet(this);
      (*sheet)->SetPageControl(PageControl);
    }
    PageControl->OnChange = Note("PageControlChange");
    SpinEdit = Make<TSpinEdit>();
    SpinEdit->OnChange = Note("SpinEditChange");
    ListView = Make<TListView>();
    ListView->Add();
    ListView->Add();
    // Selecting and unselecting get names of their own, since one move of the selection calls this
    // handler twice.
    ListView->OnSelectItem = [this](TComponent&, TListItem*, bool selected) {
      fired_.push_back(selected ? "ListViewSelect" : "ListViewUnselect");
    };
    ListView->OnItemChecked = [this](TComponent&, TListItem*) {
      fired_.push_back("ListViewChecked");
    };
    TreeView = Make<TTreeView>();
    Node = TreeView->AddChild(nullptr, "root");
    TreeView->OnChange = [this](TComponent&, TTreeNode*) { fired_.push_back("TreeViewChange"); };
    Grid = Make<TStringGrid>();
    // The bool, through which a handler can refuse the cell, is left as it came, so the move is
    // not stopped.
    Grid->OnSelectCell = [this](TComponent&, int, int, bool&) {
      fired_.push_back("GridSelectCell");
    };
    Grid->OnSetEditText = [this](TComponent&, int, int, const std::string&) {
      fired_.push_back("GridSetEditText");
    };
    Button = Make<TButton>();
    Button->OnClick = Note("ButtonClick");
    Button->OnMouseDown = [this](TComponent&, TMouseButton, TShiftState, int, int) {
      fired_.push_back("ButtonMouseDown");
    };
    Button->OnMouseUp = [this](TComponent&, TMouseButton, TShiftState, int, int) {
      fired_.push_back("ButtonMouseUp");
    };
    Button->OnKeyUp = [this](TComponent&, uint16_t&, TShiftState) { fired_.push_back("ButtonKeyUp"); };
    Menu = new TPopupMenu(this);
    // The item is made under the menu's root item. The cases call it directly, so the menu need
    // not be shown.
    MenuItem = new TMenuItem(&Menu->Items());
    MenuItem->OnClick = Note("MenuItemClick");
  }

  // Set by the constructor and valid while the form lives, as it owns the controls; the cases
  // reach them through these pointers.
  TCheckBox* CheckBox;
  TComboBox* ComboBox;
  TEdit* Edit;
  TMemo* Memo;
  TListBox* ListBox;
  TRadioButton* Radio1;
  TRadioButton* Radio2;
  TRadioGroup* RadioGroup;
  TPageControl* PageControl;
  TTabSheet* Sheet1 = nullptr;
  TTabSheet* Sheet2 = nullptr;
  TSpinEdit* SpinEdit;
  TListView* ListView;
  TTreeView* TreeView;
  TTreeNode* Node;
  TStringGrid* Grid;
  TButton* Button;
  TPopupMenu* Menu;
  TMenuItem* MenuItem;

 private:
  // Makes the form both owner and parent of the control: the owner frees it, the parent holds it
  // as a child. The control comes back without handlers, so the caller can fill it first.
  template <typename Control>
  Control* Make() {
    auto* control = new Control(this);
    control->SetParent(this);
    return control;
  }
  // The handler has its own copy of the name but reaches the list through this, so it may be
  // called only while the form lives.
  TNotifyEvent Note(const std::string& name) {
    return [this, name](TComponent&) { fired_.push_back(name); };
  }
  std::vector<std::string>& fired_;
};

struct TEventCase {
  // Words split by blanks, from which CaseName() makes the test's name. GoogleTest wants such
  // names unique and made of letters, digits and underscores, so no two cases may share a text and
  // other punctuation has to stay out.
  const char* what;
  // The one action under test, run on a freshly built form.
  std::function<void(TEventForm&)> act;
  // All events expected, in the order they fire; empty when the action must stay silent.
  std::vector<std::string> fired;
};

// GoogleTest finds this by its name and the argument's namespace. Without it a case would be
// printed as the bytes of the struct.
void PrintTo(const TEventCase& event_case, std::ostream* out) { *out << event_case.what; }

// "check box set in code" as "CheckBoxSetInCode".
std::string CaseName(const testing::TestParamInfo<TEventCase>& info) {
  std::string name;
  // Starts as true so that the first word gets its capital too; each blank is dropped and sets it
  // again for the next letter.
  bool upper = true;
  for (const char* c = info.param.what; *c; ++c) {
    if (*c == ' ') {
      upper = true;
    } else {
      // toupper() returns an int; the cast keeps both branches a char.
      name += upper ? static_cast<char>(std::toupper(*c)) : *c;
      upper = false;
    }
  }
  return name;
}

class EventSemanticsTest : public testing::TestWithParam<TEventCase> {};

TEST_P(EventSemanticsTest, FiresExactlyTheListedEvents) {
  // The order of these three matters: they are destroyed in reverse, so the form goes first, while
  // the list its handlers write to and the application still exist.
  TApplication application;
  std::vector<std::string> fired;
  TEventForm form(fired);
  GetParam().act(form);
  // Compares the whole lists, so an event too many, one missing or two in the wrong order fails
  // the case.
  EXPECT_EQ(fired, GetParam().fired) << GetParam().what;
}

// The cases show that controls differ. Check box and edit fire alike for code and user; combo box,
// list box and page control stay silent when code sets them and fire only for the user. Radio
// group, spin edit and tree view fire even when set in code. Code that relies on a handler
// running, or on its not running, depends on these differences.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventSemanticsTest,
    testing::Values(
        TEventCase{"check box set in code",
                   [](TEventForm& f) { f.CheckBox->SetChecked(true); },
                   {"CheckBoxClick"}},
        TEventCase{"check box set to what it is",
                   [](TEventForm& f) { f.CheckBox->SetChecked(false); },
                   {}},
        TEventCase{
            "check box clicked", [](TEventForm& f) { f.CheckBox->UserClick(); }, {"CheckBoxClick"}},
        TEventCase{
            "combo box index set in code", [](TEventForm& f) { f.ComboBox->SetItemIndex(1); }, {}},
        TEventCase{"combo box chosen",
                   [](TEventForm& f) { f.ComboBox->UserSelect(1); },
                   {"ComboBoxChange"}},
        TEventCase{
            "edit text set in code", [](TEventForm& f) { f.Edit->SetText("x"); }, {"EditChange"}},
        TEventCase{
            "edit text typed", [](TEventForm& f) { f.Edit->UserEditText("x"); }, {"EditChange"}},
        TEventCase{"memo line added in code",
                   [](TEventForm& f) { f.Memo->Lines().Add("x"); },
                   {"MemoChange"}},
        TEventCase{
            "list box index set in code", [](TEventForm& f) { f.ListBox->SetItemIndex(1); }, {}},
        TEventCase{
            "list box chosen", [](TEventForm& f) { f.ListBox->UserSelect(1); }, {"ListBoxClick"}},
        TEventCase{"radio button checked in code",
                   [](TEventForm& f) {
                     // The second call takes the check from Radio1, which shares its parent, but
                     // only the button that gains the check fires.
                     f.Radio1->SetChecked(true);
                     f.Radio2->SetChecked(true);
                   },
                   {"Radio1Click", "Radio2Click"}},
        TEventCase{"radio group index set in code",
                   [](TEventForm& f) { f.RadioGroup->SetItemIndex(1); },
                   {"RadioGroupClick"}},
        TEventCase{"active page set in code",
                   [](TEventForm& f) { f.PageControl->SetActivePage(f.Sheet2); },
                   {}},
        TEventCase{"tab chosen",
                   [](TEventForm& f) { f.PageControl->UserSelectPage(1); },
                   {"PageControlChange"}},
        TEventCase{"spin edit value set in code",
                   [](TEventForm& f) { f.SpinEdit->SetValue(5); },
                   {"SpinEditChange"}},
        TEventCase{"list view row selected in code",
                   [](TEventForm& f) {
                     // The second call moves the selection: row 0 is unselected before row 1 is
                     // selected, so two calls give three events.
                     f.ListView->SetSelected(f.ListView->Item(0));
                     f.ListView->SetSelected(f.ListView->Item(1));
                   },
                   {"ListViewSelect", "ListViewUnselect", "ListViewSelect"}},
        TEventCase{"list view row checked in code",
                   [](TEventForm& f) { f.ListView->Item(0)->SetChecked(true); },
                   {"ListViewChecked"}},
        TEventCase{"tree node selected in code",
                   [](TEventForm& f) { f.TreeView->SetSelected(f.Node); },
                   {"TreeViewChange"}},
        TEventCase{
            "tree node expanded in code", [](TEventForm& f) { f.Node->SetExpanded(true); }, {}},
        TEventCase{"grid cell moved in code",
                   [](TEventForm& f) { f.Grid->SelectCell(2, 2); },
                   {"GridSelectCell"}},
        TEventCase{"grid cell set in code", [](TEventForm& f) { f.Grid->SetCell(2, 2, "x"); }, {}},
        TEventCase{"grid cell edited",
                   [](TEventForm& f) { f.Grid->UserEditCell(2, 2, "x"); },
                   {"GridSetEditText"}},
        TEventCase{
            "menu item checked in code", [](TEventForm& f) { f.MenuItem->SetChecked(true); }, {}},
        TEventCase{
            "menu item chosen", [](TEventForm& f) { f.MenuItem->Click(); }, {"MenuItemClick"}},
        TEventCase{"button clicked", [](TEventForm& f) { f.Button->Click(); }, {"ButtonClick"}},
        TEventCase{"disabled button clicked",
                   [](TEventForm& f) {
                     // Click() obeys the enabled state even when called in code, so the handler is
                     // not reached.
                     f.Button->SetEnabled(false);
                     f.Button->Click();
                   },
                   {}},
        TEventCase{"button pressed and released",
                   [](TEventForm& f) {
                     // Press and release reported this way give only the two mouse events; no
                     // ButtonClick is expected from them.
                     f.Button->UserMouseDown(mbLeft, 0, 1, 1);
                     f.Button->UserMouseUp(mbLeft, 0, 1, 1);
                   },
                   {"ButtonMouseDown", "ButtonMouseUp"}},
        // What the press began must end, though the press disabled the button.
        TEventCase{"button disabled while held",
                   [](TEventForm& f) {
                     // Three mouse calls give two events. The first press is noted, the second
                     // meets a disabled button and is dropped, and the release still arrives
                     // because it ends the first press. Without it, code that began something on
                     // the press would never learn that the button was let go.
                     f.Button->UserMouseDown(mbLeft, 0, 1, 1);
                     f.Button->SetEnabled(false);
                     f.Button->UserMouseDown(mbLeft, 0, 1, 1);
                     f.Button->UserMouseUp(mbLeft, 0, 1, 1);
                   },
                   {"ButtonMouseDown", "ButtonMouseUp"}},
        TEventCase{"key released on a button",
                   [](TEventForm& f) { f.Button->UserKeyUp(VK_SPACE, 0); },
                   {"ButtonKeyUp"}}),
    CaseName);

}  // namespace
}  // namespace tav
