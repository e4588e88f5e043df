/*
 * Lets the user pick one UPID of a device, from a tree, from the list beside it, or by typing the
 * number. Open builds a private tree model whose items still point at the device's own parameters
 * and variables, and FreeTree has to drop it before those go. A UPID becomes a tree path in
 * FindPath, the path a selection in SelectTreePath, and the selected node a set of rows in
 * ListEntry. listed_ records which type the rows' Data pointers have, so it must change together
 * with the rows. Tree and list selections end in ShowChoice, which keeps chosen_upid_, the edit,
 * the OK button and the path label in step.
 */
#include "data/views/upid_browser_form.h"

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/bool_parameter.h"
#include "data/parameters/types/enum_parameters.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/parameters/types/string_parameter.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/var_text.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "data/views/br_app_mod_item.h"
#include "device/devices/device.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/program_images.h"
#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

TUPIDBrowserForm* UPIDBrowserForm = nullptr;

namespace {

// Usable UPIDs run from 1 to this value; 0 may be typed but names nothing.
constexpr int32_t kMaxUPID = 0xFFFF;
constexpr char kRootSeparator[] = ":\\\\";

// Empty for a number that names no UPID.
std::string BrowserUPIDText(int32_t upid) {
  // Both 0 and 65536 give an empty text, which leaves the UPID column of a list row blank.
  return upid < 1 || upid > kMaxUPID ? "" : UPIDText(upid);
}

// Where the drive keeps a value, from its AddrUsage word: "ROM RW, RAM R (Live)".
std::string AccessText(uint16_t usage) {
  std::string text;
  if (usage & (auROMReadable | auROMWritable)) {
    text = "ROM ";
    if (usage & auROMReadable) text += 'R';
    if (usage & auROMWritable) text += 'W';
  }
  if (usage & (auRAMReadable | auRAMWritable)) {
    // The comma is needed only after a ROM part: RAM access alone gives "RAM RW", with ROM reading
    // it becomes "ROM R, RAM RW".
    if (!text.empty()) text += ", ";
    text += "RAM ";
    if (usage & auRAMReadable) text += 'R';
    if (usage & auRAMWritable) text += 'W';
  }
  if (usage & auLive) text += " (Live)";
  return text;
}

// A string takes one UPID of its own and one more for every four characters after it.
std::string StringUPIDText(const TStringParameter& text) {
  const int32_t upid = text.DeviceUPID();
  // Rounds up to whole groups of four: a MaxSize of 10 gives (10 + 3) / 4 = 3, so a string at UPID
  // 100 covers 101 to 103 as well.
  const auto stringlets = static_cast<int32_t>((text.MaxSize() + 3) / 4);
  return BrowserUPIDText(upid) + " (Stringlets " + BrowserUPIDText(upid + 1) + ".." +
         BrowserUPIDText(upid + stringlets) + ")";
}

// Any filter mode other than "Disabled" leaves the decision to the parameter itself.
bool Relevant(const TParameter& parameter) {
  return DisplayModes.RelParFilterMode == "Disabled" || parameter.IsRelevant();
}

// Variables that the user reads: their Permission, and their section's, share a read bit of
// the mask.
bool VariableVisible(const TVarItem& variable, uint8_t mask) {
  // 0x15 keeps bits 0, 2 and 4. A permission of 0x2A has none of these, so such a variable stays
  // hidden whatever the mask.
  return (variable.Permission() & mask & 0x15) != 0;
}

// The data pointer is stored untyped and cast back according to listed_. Callers must pass exactly
// a TParameter, TVarItem or TModelItem pointer, as the address of a derived object can differ from
// that of its base. The sub-items follow the order of the columns after Name.
void AddRow(TListView& list, void* data, const std::string& caption, int image,
            const std::string& upid, const std::string& type, const std::string& access) {
  TListItem* row = list.Add();
  row->Data = data;
  row->SetCaption(caption);
  row->SetImageIndex(image);
  row->AddSubItem(upid);
  row->AddSubItem(type);
  row->AddSubItem(access);
}

}  // namespace

TUPIDBrowserForm::TUPIDBrowserForm(TComponent* owner) : TForm(owner) {
  SetName("UPIDBrowserForm");
  SetCaption("UPID Browser");
  SetClientSize(765, 502);

  auto make_panel = [this](TWinControl* parent, TAlign align) {
    auto* panel = new TPanel(this);
    panel->SetAlign(align);
    panel->SetParent(parent);
    return panel;
  };
  MainPanel = make_panel(this, alClient);
  LeftPanel = make_panel(MainPanel, alLeft);
  LeftPanel->SetWidth(212);
  MainTreeView = new TTreeView(this);
  MainTreeView->ReadOnly = true;
  MainTreeView->SetAlign(alClient);
  MainTreeView->SetParent(LeftPanel);
  Splitter = new TSplitter(this);
  Splitter->SetAlign(alLeft);
  Splitter->SetParent(MainPanel);
  RightPanel = make_panel(MainPanel, alClient);
  BottomPanel = make_panel(RightPanel, alBottom);
  BottomPanel->SetHeight(128);
  Panel = make_panel(RightPanel, alClient);
  ListView = new TListView(this);
  ListView->SetAlign(alClient);
  ListView->SetParent(Panel);
  ListView->AddColumn("Name", 256);
  ListView->AddColumn("UPID", TListColumn::kFitWidth);
  ListView->AddColumn("Type", TListColumn::kFitWidth);
  ListView->AddColumn("Access", TListColumn::kFitWidth);
  // Row and flag are ignored because ListViewChange reads the list's selection itself, so
  // selecting and deselecting take the same way.
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) { ListViewChange(); };
  ListView->OnDblClick = [this](TComponent&) { ListViewDblClick(); };

  Label1 = new TLabel(this);
  Label1->SetCaption("UPID:");
  Label1->SetBounds(8, 12, 40, 17);
  Label1->SetParent(BottomPanel);
  UPIDEdt = new TEdit(this);
  UPIDEdt->SetBounds(52, 8, 121, 23);
  UPIDEdt->SetParent(BottomPanel);
  UPIDEdt->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Zeroing the key marks it as handled, so Enter does not also act on the dialog.
    key = 0;
    TypeUPID();
  };
  PathLbl = new TLabel(this);
  PathLbl->WordWrap = true;
  PathLbl->SetBounds(8, 40, 530, 48);
  PathLbl->SetParent(BottomPanel);
  OkBtn = new TButton(this);
  OkBtn->SetCaption("Ok");
  OkBtn->SetBounds(380, 94, 75, 25);
  OkBtn->ModalResult = mrOk;
  OkBtn->SetParent(BottomPanel);
  Button2 = new TButton(this);
  Button2->SetCaption("Cancel");
  Button2->SetBounds(463, 94, 75, 25);
  Button2->ModalResult = mrCancel;
  Button2->SetParent(BottomPanel);

  // The copy goes with the window: nothing of it outlives the device.
  OnHide = [this](TComponent&) { FreeTree(); };
}

// The form can be destroyed without having been hidden. This body runs before the base destructor,
// so the list and tree that FreeTree clears still exist.
TUPIDBrowserForm::~TUPIDBrowserForm() { FreeTree(); }

int32_t TUPIDBrowserForm::Execute(TDevice& device, int32_t start_upid) {
  Open(device, start_upid);
  // Hiding the window already runs FreeTree through OnHide. That leaves chosen_upid_ alone, so the
  // choice can still be read after the dialog has closed.
  const bool confirmed = ShowModal() == mrOk;
  FreeTree();
  return confirmed ? chosen_upid_ : -1;
}

void TUPIDBrowserForm::FreeTree() {
  // Forgotten so that an entry of the next tree which happens to get the same address is not taken
  // by TreeChanged for the one already listed.
  listed_entry_ = nullptr;
  // Must come before the list is cleared: ListViewChange ignores selection changes in this state,
  // and otherwise emptying the list would reset chosen_upid_ to -1.
  listed_ = lsNothing;
  ListView->Clear();
  entries_.reset();
  MainTreeView->Clear();  // its nodes name the entries
  // Last of the chain, because the entry manager was built on this model.
  delete model_;
  model_ = nullptr;
  // Both items were part of the model just deleted. BuildTree sets them again only for services
  // the device has, and FindPath takes null to mean that the service is absent.
  parameters_item_ = variables_item_ = nullptr;
}

void TUPIDBrowserForm::Open(TDevice& device, int32_t start_upid) {
  device_ = &device;
  chosen_upid_ = start_upid;
  // Taken once per opening; a change of the user level while the browser is open does not alter
  // what it shows.
  access_mask_ = ParameterUserMask(device.GetUserLevel());
  SetCaption("UPID Browser, Device: " + device.Caption());
  BuildTree();
  std::string path;
  // The result is not needed here: for an unknown or unreadable start UPID the path is that of the
  // parameter root, and the browser opens there. The tree must be built first, as the path uses
  // the captions of the copied items.
  FindPath(start_upid, path);
  GoTo(start_upid, path);
}

void TUPIDBrowserForm::BuildTree() {
  FreeTree();
  TImageList* images = device_->ModelItem().Manager().Images();
  ListView->SetSmallImages(images);
  model_ = new TBrAppModItem(this, *MainTreeView, images);
  TModelManager& model = *model_->ModelManager;
  {
    // The enclosing block ends this update before the entry manager is built, so that it starts
    // from the finished model.
    TModelUpdate update(model);
    TModelItem& root = model.Root();
    root.SetCaption(device_->Caption());
    root.SetImageIndex(piDevice);
    if (device_->HasService("ParameterService")) {
      auto& parameters = dynamic_cast<TParameterService&>(device_->GetService("ParameterService"));
      const TModelItem& source = parameters.Root().ModelItem();
      // The copy is given the source's data object, by which ListEntry later recognizes a
      // parameter directory.
      parameters_item_ = new TModelItem(model, source.DataObject());
      parameters_item_->AssignTree(source, model);
      root.AddChild(*parameters_item_);
    }
    if (device_->HasService("VariableService")) {
      auto& variables = dynamic_cast<TVariableService&>(device_->GetService("VariableService"));
      variables_item_ = new TModelItem(model, nullptr);
      // Assign takes over the item alone, without its children, so that the loop below can choose
      // the sections to add.
      variables_item_->Assign(variables.ModelItem());
      root.AddChild(*variables_item_);
      for (int32_t i = 0; i < variables.GetDirCount(); ++i) {
        const TDirItem& section = variables.GetDirItem(i);
        // Sections of other kinds, such as the user defined ones, are left out.
        if (section.Kind() != vkDevice) continue;
        auto* copy = new TModelItem(model, nullptr);
        copy->AssignTree(section.ModelItem(), model);
        variables_item_->AddChild(*copy);
      }
    }
  }
  entries_ = std::make_unique<TEntryManager>(model, *MainTreeView);
  model.Refresh();
  // Gives SelectTreePath a starting selection. OnChange of the new entry manager is not set yet,
  // so the list is not filled at this point.
  if (MainTreeView->Count() > 0) MainTreeView->SetSelected(MainTreeView->Item(0));
}

std::string TUPIDBrowserForm::Root() const { return device_->Caption() + kRootSeparator; }

bool TUPIDBrowserForm::FindPath(int32_t upid, std::string& path) const {
  // Set before any test, so that each early return of false leaves the parameter root as the path.
  path = Root() + (parameters_item_ ? parameters_item_->Caption() : "Parameters");
  if (upid < 1 || upid > kMaxUPID || !parameters_item_) return false;
  const auto& parameters =
      dynamic_cast<const TParameterService&>(device_->GetService("ParameterService"));
  // Parameters are tried before variables. One that is filtered out or unreadable does not end the
  // search: the UPID may still name a variable.
  if (const TParameter* parameter = parameters.GetParameterByDeviceUPID(upid);
      parameter && Relevant(*parameter) && parameter->CanRead(access_mask_)) {
    // A directory is shown in its parent's list; the walk stops at the deepest directory.
    const TParameter* shown =
        parameter->AsDirectory() && parameter->Parent() ? parameter->Parent() : parameter;
    path += "\\" + shown->GetPathName();
    return true;
  }
  if (!variables_item_) return false;
  const auto& variables =
      dynamic_cast<const TVariableService&>(device_->GetService("VariableService"));
  const TVarItem* variable = variables.FindVarItemByUPID(upid);
  // A variable the user may not read is not there for him.
  if (!variable || !VariableVisible(*variable, access_mask_) ||
      (variable->Section().Permission() & access_mask_ & 0x15) == 0) {
    return false;
  }
  // Starts again from the root, as path holds the parameter root so far. It ends at the section,
  // since a variable has no tree node; SelectSearched then picks its row.
  path = Root() + variables_item_->Caption() + "\\" + variable->Section().ModelItem().Caption();
  return true;
}

void TUPIDBrowserForm::GoTo(int32_t upid, const std::string& path) {
  // The three steps depend on their order: the number is noted, the walk fills the list, and only
  // then can its row be found.
  searched_upid_ = upid;
  SelectTreePath(path);
  SelectSearched();
}

void TUPIDBrowserForm::SelectTreePath(const std::string& path) {
  // The walk selects level by level: the list follows its end only.
  entries_->OnChange = nullptr;
  entries_->SelectPath(path);
  entries_->OnChange = [this](TEntryManager&) { TreeChanged(); };
  // Called by hand because the handler was off during the walk.
  TreeChanged();
}

void TUPIDBrowserForm::TreeChanged() {
  const TTreeNode* node = MainTreeView->Selected();
  if (!node) return;
  TEntryItem& entry = TEntryManager::EntryOfNode(*node);
  // An entry already listed is not listed again, so typing another UPID of the same directory only
  // moves the row selection.
  if (&entry != listed_entry_) ListEntry(entry);
}

void TUPIDBrowserForm::ListEntry(TEntryItem& entry) {
  listed_entry_ = &entry;
  // As in FreeTree, this mutes ListViewChange while the old rows go.
  listed_ = lsNothing;
  ListView->BeginUpdate();
  ListView->Clear();
  int32_t own_upid = -1;
  TModelObject* data = entry.Item().DataObject();
  if (auto* directory = dynamic_cast<TGenericDirParameter*>(data)) {
    listed_ = lsDirectory;
    ListDirectory(*directory);
    // Until a row is picked, the directory itself is the choice. Sections and other items keep -1,
    // which disables OK.
    own_upid = directory->DeviceUPID();
  } else if (const auto* section = dynamic_cast<const TDirItem*>(data)) {
    listed_ = lsSection;
    ListSection(*section);
  } else {
    listed_ = lsItems;
    ListItems(entry.Item());
  }
  ListView->EndUpdate();
  ShowChoice(own_upid, entries_->GetSelectedPath());
}

void TUPIDBrowserForm::ListDirectory(TGenericDirParameter& directory) {
  for (TParameter* child = directory.FirstChild(); child; child = child->NextSibling()) {
    // The same two conditions as in FindPath, so that a UPID found there has a row here.
    if (!Relevant(*child) || !child->CanRead(access_mask_)) continue;
    const std::string type = child->TypeName();
    const std::string access = AccessText(child->AddrUsage());
    const std::string upid = BrowserUPIDText(child->DeviceUPID());
    // The first matching type decides the row: strings show their whole UPID range, plain values
    // and enum directories have no picture, other directories keep that of their model item. A
    // child that matches none of the types gets no row.
    if (const auto* text = dynamic_cast<const TStringParameter*>(child)) {
      AddRow(*ListView, child, child->Caption(), -1, StringUPIDText(*text), type, access);
    } else if (dynamic_cast<const TGenericIntParameter*>(child) ||
               dynamic_cast<const TBoolParameter*>(child) ||
               dynamic_cast<const TEnumDir8Parameter*>(child) ||
               dynamic_cast<const TEnumDir16Parameter*>(child)) {
      AddRow(*ListView, child, child->Caption(), -1, upid, type, access);
    } else if (const auto* subdirectory = dynamic_cast<const TGenericDirParameter*>(child)) {
      AddRow(*ListView, child, child->Caption(), subdirectory->ModelItem().ImageIndex(), upid, type,
             access);
    }
  }
}

void TUPIDBrowserForm::ListSection(const TDirItem& section) {
  for (int32_t i = 0; i < section.GetVarCount(); ++i) {
    TVarItem& variable = section.GetVarItem(i);
    if (!VariableVisible(variable, access_mask_)) continue;
    AddRow(*ListView, &variable, variable.Name(), -1, BrowserUPIDText(variable.DeviceUPID()),
           TVariableManager::GetVarTypeCaption(variable.GetVarTypeCode()),
           AccessText(variable.AddrUsage()));
  }
}

// Serves nodes that are neither directory nor section, such as the device itself. The rows hold
// the child model items, and ListViewDblClick uses their captions to walk down.
void TUPIDBrowserForm::ListItems(const TModelItem& item) {
  for (int i = 0; i < item.GetChildCount(); ++i) {
    TModelItem& child = item.GetChild(i);
    if (!child.GetVisible()) continue;
    const auto* parameter = dynamic_cast<const TGenericDirParameter*>(child.DataObject());
    AddRow(*ListView, &child, child.Caption(), child.ImageIndex(),
           parameter ? BrowserUPIDText(parameter->DeviceUPID()) : "", "", "");
  }
}

void TUPIDBrowserForm::SelectSearched() {
  // Rows of an item list hold TModelItem pointers, which the casts below must not touch.
  if (listed_ != lsDirectory && listed_ != lsSection) return;
  for (int i = 0; i < ListView->Count(); ++i) {
    TListItem* row = ListView->Item(i);
    const int32_t upid = listed_ == lsDirectory ? static_cast<TParameter*>(row->Data)->DeviceUPID()
                                                : static_cast<TVarItem*>(row->Data)->DeviceUPID();
    if (upid != searched_upid_) continue;
    // Selecting the row runs ListViewChange, which makes it the choice. If no row matches, the
    // choice stays as it was.
    ListView->SetSelected(row);
    return;
  }
}

void TUPIDBrowserForm::ListViewChange() {
  if (listed_ == lsNothing) return;  // the list is being emptied
  const TListItem* row = ListView->Selected();
  if (!row) {
    ShowChoice(-1, "");
    return;
  }
  if (listed_ == lsDirectory) {
    const auto& parameter = *static_cast<const TParameter*>(row->Data);
    ShowChoice(parameter.DeviceUPID(), ChildPath(parameter.Caption()));
  } else if (listed_ == lsSection) {
    const auto& variable = *static_cast<const TVarItem*>(row->Data);
    ShowChoice(variable.DeviceUPID(), ChildPath(variable.Name()));
  }
}

void TUPIDBrowserForm::ListViewDblClick() {
  const TListItem* row = ListView->Selected();
  if (!row) return;
  std::string caption;
  if (listed_ == lsDirectory) {
    const auto& parameter = *static_cast<const TParameter*>(row->Data);
    // Only directories have a node in the tree to walk to.
    if (!dynamic_cast<const TGenericDirParameter*>(&parameter)) return;
    caption = parameter.Caption();
  } else if (listed_ == lsItems) {
    caption = static_cast<const TModelItem*>(row->Data)->Caption();
  } else {
    return;
  }
  // The caption is a copy because the walk clears the list and with it the row it came from.
  SelectTreePath(ChildPath(caption));
}

std::string TUPIDBrowserForm::ChildPath(const std::string& caption) const {
  const TTreeNode* node = MainTreeView->Selected();
  const std::string path = entries_->GetSelectedPath();
  return node && node->Parent() ? path + "\\" + caption : path + caption;
}

void TUPIDBrowserForm::ShowChoice(int32_t upid, const std::string& path) {
  if (upid < 1 || upid > kMaxUPID) {
    chosen_upid_ = -1;
    UPIDEdt->SetText("");
    OkBtn->SetEnabled(false);
    PathLbl->SetCaption("Please select an item with UPID!");
    return;
  }
  chosen_upid_ = upid;
  UPIDEdt->SetText(BrowserUPIDText(upid));
  OkBtn->SetEnabled(true);
  const std::string root = Root();
  // The device part is dropped, so Drive:\\Parameters\Motor is shown as Parameters\Motor.
  PathLbl->SetCaption("Path: " + (path.starts_with(root) ? path.substr(root.size()) : path));
}

void TUPIDBrowserForm::TypeUPID() {
  if (!entries_) return;  // not open
  try {
    const std::string text = TrimBlanks(UPIDEdt->Text());
    int64_t upid = 0;
    if (DisplayModes.UPIDDispMode == "HEX") {
      upid = static_cast<int64_t>(ReadVarHexText(text));
    } else {
      // Caught here so that an empty edit gets a message of its own.
      if (text.empty()) throw Exception("Invalid Decimal Value!");
      upid = StrToInt64(text);
    }
    // 0 passes this test but not FindPath, so it is reported as not existing.
    if (upid < 0 || upid > kMaxUPID) {
      throw Exception("Value out of range! UPID must be between 0 and  FFFFh!");
    }
    std::string path;
    if (!FindPath(static_cast<int32_t>(upid), path)) throw Exception("UPID does not exist!");
    // Reached only with a path that was found: wrong input leaves tree, list and choice as they
    // were.
    GoTo(static_cast<int32_t>(upid), path);
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
    UPIDEdt->SetFocus();
    UPIDEdt->SelectAll();
  }
}

}  // namespace tav
