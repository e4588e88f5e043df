/*
 * Fills two list views from one curve service and turns clicks, menu choices and drops into calls
 * on it. An action that changes the lists first stores its arguments in selection_, chosen_curve_
 * or the drag lists, then sets pending_ and asks for a turn; ServeRequest takes the command when
 * the turn comes and Serve carries it out. Updates come back through Refresh, which rebuilds the
 * rows. Rows and argument fields hold bare pointers to curves this form does not own, so they are
 * valid only as long as those curves live.
 */
#include "curves/forms/curve_list_view_form.h"

#include <algorithm>
#include <utility>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/forms/curve_view_form.h"
#include "curves/forms/curve_data_view_form.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/language_text.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/services/update_bracket.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {
// The main window's actions that the view claims: open and save a project.
constexpr intptr_t kOpenProjectTag = 11;
constexpr intptr_t kSaveTag = 12;

bool CtrlHeld() { return (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0; }

}  // namespace

// The actions must exist before the controls, because the popup menu and tool bars built in
// BuildControls take the action pointers. The callbacks come last and work on the finished list
// views.
TCurveListViewForm::TCurveListViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("CurveListViewForm");
  SetCaption("Curves");
  SetBounds(0, 0, 760, 520);
  BuildActions();
  BuildControls();
  view_.SetPanel(*ClientPnl);
  client_.OnUpdate = [this](TServiceClient&) { Refresh(); };
  client_.OnRequest = [this](TServiceClient&) { ServeRequest(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
  view_.OnUpdateAction = [](TAction& action, bool& handled) {
    // Other actions leave handled untouched, so the view makes no claim on them.
    if (action.Tag != kOpenProjectTag && action.Tag != kSaveTag) return;
    action.SetEnabled(true);
    handled = true;
  };
  view_.OnExecuteAction = [](TAction& action, bool& handled) {
    handled = action.Tag == kSaveTag;  // nothing to save beside the configuration
  };
}

void TCurveListViewForm::BuildActions() {
  ActionList1 = new TActionList(this);
  // Wraps plain callables as action handlers. An action with an enabled predicate re-evaluates it
  // on each update; one without gets no update handler here.
  const auto add = [this](const char* caption, const char* hint, int image,
                          std::function<void()> execute, std::function<bool()> enabled) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetImageIndex(image);
    action->OnExecute = [execute = std::move(execute)](TComponent&) { execute(); };
    if (enabled) {
      action->OnUpdate = [enabled = std::move(enabled)](TComponent& sender) {
        static_cast<TAction&>(sender).SetEnabled(enabled());
      };
    }
    return action;
  };
  // Builds the handler of an action that goes through the pending command. The idle test comes
  // before prepare, because prepare overwrites the argument fields that a command still waiting
  // for its turn would read.
  const auto when_idle = [this](TCommand command, std::function<void()> prepare = nullptr) {
    return [this, command, prepare = std::move(prepare)] {
      if (!Idle()) return;
      if (prepare) prepare();
      Command(command);
    };
  };

  CreateCurveAct =
      add("Curv&e", "New Curve", 53, when_idle(kNewCurve), [this] { return Started(); });
  // In the edit list any selection will do. In the download list a curve can stay listed while
  // marked as deleted, so at least one selected curve must still be unmarked.
  Delete = add("Delete", "Delete", 12, [this] { DeleteExecute(); }, [this] {
    if (HelpCurveView->Focused()) return HelpCurveView->SelCount() > 0;
    if (!DownloadCurveView->Focused()) return false;
    const std::vector<TCurve*> chosen = Curves(*DownloadCurveView, true);
    return std::any_of(chosen.begin(), chosen.end(), [](TCurve* c) { return !c->Deleted(); });
  });
  Delete->ShortCut = VK_DELETE;
  // The curve is fixed at the click, so a change of focus or selection before the turn comes does
  // not redirect the command.
  EditProperties = add("Edit Properties", "Edit Properties", 48,
                       when_idle(kEditProperties, [this] { chosen_curve_ = SelectedCurve(); }),
                       [this] { return SelectedCurve() != nullptr; });
  EditCurveValues = add("Edit Curve Values", "Edit Curve Values", 117, [this] {
    if (TCurve* curve = SelectedCurve()) ShowCurveValues(this, *curve, *service_);
  }, [this] { return SelectedCurve() != nullptr; });
  // Joining needs two or more selected rows of the edit list; their curves are stored in row
  // order.
  JoinCurves = add("JoinCurves", "Join Curves", 11, when_idle(kJoinCurves, [this] {
    const std::vector<TCurve*> chosen = Curves(*HelpCurveView, true);
    selection_.assign(chosen.begin(), chosen.end());
  }), [this] { return HelpCurveView->SelCount() >= 2; });
  // A transfer needs a connected client, a known status service that reports the device online,
  // and an idle curve service. UpdateDownload tests the same conditions, so the two must be
  // changed together.
  const auto transfer_allowed = [this] {
    return client_.IsConnected() && status_service_ &&
           status_service_->DeviceOnline() && service_ && service_->IsIdle();
  };
  Upload = add("Upload from Controller", "Upload Curves from Controller", 39,
               [this] { UploadExecute(); }, transfer_allowed);
  Download = add("Download into Controller", "Download Curves into Controller", 7,
                 [this] { DownloadExecute(); }, nullptr);
  // Download has its own update handler in place of a predicate, because the same pass also shows
  // or hides the change warning.
  Download->OnUpdate = [this](TComponent&) { UpdateDownload(); };
  AutoNumerate = add("Auto Numerate Curves", "Auto Numerate Curves", 72, when_idle(kAutoNumerate),
                     [this] { return Started() && DownloadCurveView->Count() > 0; });
  Select = add("Show Curve ", "", -1, [this] {
    TListView* view = FocusedView();
    if (view && view->Selected()) ShowCurve(CurveOf(view->Selected()));
  }, nullptr);
  UndeleteAct = add("UnDelete", "UnDelete", -1, [this] {
    // The idle test also protects selection_, which may hold the curves of a command that has not
    // been served yet.
    if (!Idle() || DownloadCurveView->SelCount() == 0) return;
    selection_.clear();
    for (TCurve* curve : Curves(*DownloadCurveView, true)) {
      if (curve->Deleted()) selection_.push_back(curve);
    }
    Command(kUndelete);
  }, [this] {
    const std::vector<TCurve*> chosen = Curves(*DownloadCurveView, true);
    return std::any_of(chosen.begin(), chosen.end(), [](TCurve* c) { return c->Deleted(); });
  });
  UndeleteAct->SetVisible(false);
  // Makes the prepare step of the four copy actions: it fills drag_list_, the same field a mouse
  // drop fills, so buttons and drops share the kCopyDown and kCopyUp branches of Serve.
  const auto drag = [this](bool from_edit, bool selected_only) {
    return [this, from_edit, selected_only] {
      const std::vector<TCurve*> chosen =
          Curves(from_edit ? *HelpCurveView : *DownloadCurveView, selected_only);
      drag_list_.assign(chosen.begin(), chosen.end());
    };
  };
  // Makes the matching enabling test. Its arguments have to agree with those given to drag:
  // MoveSelUp uses (false, true) in both, meaning the selected rows of the download list.
  const auto rows = [this](bool edit, bool selected) {
    return [this, edit, selected] {
      const TListView& view = edit ? *HelpCurveView : *DownloadCurveView;
      return view.Count() > 0 && (!selected || view.SelCount() > 0);
    };
  };
  MoveAllDown = add("Copy All to Download  Window", "Copy All to Download Window", 63,
                    when_idle(kCopyDown, drag(true, false)), rows(true, false));
  MoveSelDown = add("Copy Selected to Download Window", "Copy Selected to Download Window", 10,
                    when_idle(kCopyDown, drag(true, true)), rows(true, true));
  MoveSelUp = add("Copy Selected to Edit Window", "Copy Selected to Edit Window", 14,
                  when_idle(kCopyUp, drag(false, true)), rows(false, true));
  MoveAllUp = add("Copy All to Edit Window", "Copy All to Edit Window", 64,
                  when_idle(kCopyUp, drag(false, false)), rows(false, false));
}

// Builds either list with the same columns and handlers. FillView adds its sub-items in this
// column order, so a new column needs a sub-item at the same place. EditPopMenu must already
// exist.
TListView* TCurveListViewForm::AddCurveView(const char* name, TWinControl* parent) {
  auto* view = new TListView(this);
  view->SetName(name);
  view->SetAlign(alClient);
  view->MultiSelect = true;
  view->SetParent(parent);
  view->AddColumn("Name", TListColumn::kFitWidth);
  view->AddColumn("ID", TListColumn::kFitWidth, taRightJustify);
  view->AddColumn("Type", TListColumn::kFitWidth);
  view->AddColumn("Setpoint Wizard", TListColumn::kFitWidth);
  view->AddColumn("Length", TListColumn::kFitWidth, taRightJustify);
  view->AddColumn("No. of Setpoints", TListColumn::kFitWidth, taRightJustify);
  view->SetPopupMenu(EditPopMenu);
  view->OnDblClick = [this](TComponent& sender) {
    const TListItem* row = static_cast<TListView&>(sender).Selected();
    if (row) ShowCurve(CurveOf(row));
  };
  // Both selecting and deselecting a row arrive here; ViewChange reads the view's current
  // selection instead of the event's arguments.
  view->OnSelectItem = [this](TComponent& sender, TListItem*, bool) {
    ViewChange(static_cast<TListView&>(sender));
  };
  view->OnMouseDown = [this](TComponent& sender, TMouseButton button, TShiftState, int, int) {
    StartDrag(static_cast<TListView&>(sender), button);
  };
  view->OnDragOver = [this](TComponent& sender, const TControl& source, TListItem* row,
                            bool& accept) {
    accept = DropAccepted(static_cast<TListView&>(sender), source, row);
  };
  view->OnDragDrop = [this](TComponent& sender, const TControl& source, TListItem* row) {
    Drop(static_cast<TListView&>(sender), source, row);
  };
  return view;
}

// Creates the popup menu first, since AddCurveView attaches it to both lists. Parents are likewise
// created before the controls placed in them.
void TCurveListViewForm::BuildControls() {
  EditPopMenu = new TPopupMenu(this);
  auto* new_menu = new TMenuItem(&EditPopMenu->Items());
  new_menu->SetCaption("&New");
  AddMenuItem(*new_menu, CreateCurveAct);
  // The casts are needed because a braced list that mixes TAction* with a bare nullptr has no
  // single element type for the loop to deduce. A null entry adds an item without an action.
  for (TAction* action : {Delete, UndeleteAct, static_cast<TAction*>(nullptr), MoveAllDown,
                          MoveSelDown, MoveSelUp, MoveAllUp, static_cast<TAction*>(nullptr),
                          EditProperties, EditCurveValues, Select,
                          static_cast<TAction*>(nullptr)}) {
    AddMenuItem(EditPopMenu->Items(), action);
  }
  ShowObjectInspector1 = AddMenuItem(EditPopMenu->Items(), nullptr);
  ShowObjectInspector1->SetVisible(false);  // until a host lends its action

  ClientPnl = new TPanel(this);
  ClientPnl->SetName("ClientPnl");
  ClientPnl->SetAlign(alClient);
  ClientPnl->BevelOuter = bvNone;
  ClientPnl->SetParent(this);
  const auto add_bar = [this](const char* name, TWinControl* parent,
                              std::initializer_list<TAction*> actions) {
    auto* bar = new TToolBar(this);
    bar->SetName(name);
    bar->SetAlign(alTop);
    bar->SetParent(parent);
    for (TAction* action : actions) {
      auto* button = new TToolButton(this);
      button->SetAction(action);
      button->SetParent(bar);
    }
    return bar;
  };
  EditPnl = new TPanel(this);
  EditPnl->SetName("EditPnl");
  EditPnl->SetAlign(alTop);
  EditPnl->SetHeight(230);
  EditPnl->BevelOuter = bvNone;
  EditPnl->SetParent(ClientPnl);
  StandardTlb = add_bar("StandardTlb", EditPnl,
                        {CreateCurveAct, EditProperties, EditCurveValues, JoinCurves});
  HelpCurveView = AddCurveView("HelpCurveView", EditPnl);
  Splitter1 = new TSplitter(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetAlign(alTop);
  Splitter1->SetHeight(4);
  Splitter1->SetParent(ClientPnl);

  DownloadPnl = new TPanel(this);
  DownloadPnl->SetName("DownloadPnl");
  DownloadPnl->SetAlign(alClient);
  DownloadPnl->BevelOuter = bvNone;
  DownloadPnl->SetParent(ClientPnl);
  CopyTlb =
      add_bar("CopyTlb", DownloadPnl, {MoveAllDown, MoveSelDown, MoveSelUp, MoveAllUp, Delete});
  DownloadTlb = add_bar("DownloadTlb", DownloadPnl, {Upload, Download, AutoNumerate});
  Panel5 = new TPanel(this);
  Panel5->SetName("Panel5");
  Panel5->SetAlign(alRight);
  Panel5->SetWidth(260);
  Panel5->BevelOuter = bvNone;
  // The warning panel stays hidden until UpdateDownload finds curves that are not downloaded, and
  // that method also replaces the button's caption with the text of the current language.
  Panel5->SetVisible(false);
  Panel5->SetParent(DownloadTlb);
  ChangeWarnBtn = new TButton(this);
  ChangeWarnBtn->SetName("ChangeWarnBtn");
  ChangeWarnBtn->SetAlign(alClient);
  ChangeWarnBtn->SetCaption("Curves have changed! Please download!");
  ChangeWarnBtn->SetParent(Panel5);
  DownloadCurveView = AddCurveView("DownloadCurveView", DownloadPnl);
  DownloadCurveView->OnInfoTip = [this](TComponent&, TListItem* row, std::string& tip) {
    tip = DownloadTip(*row);
  };
}

// Binds the form to the service of the activated view. With no service it returns early and leaves
// the lists as they are. service_ has to be set before Refresh, which does nothing without it.
void TCurveListViewForm::Activated() {
  service_ = link_.Data<TCurveService>();
  if (!service_) return;
  client_.Connect(service_->Provider());
  link_.InspectWhileActive(*service_);
  for (TToolBar* bar : {StandardTlb, CopyTlb, DownloadTlb}) bar->SetImages(link_.Images());
  HelpCurveView->SetSmallImages(link_.Images());
  DownloadCurveView->SetSmallImages(link_.Images());
  link_.LendInspectorAction(*ShowObjectInspector1);
  TDevice& device = service_->Device();
  // The status service is optional. When it is absent or of another type the pointer is null,
  // which keeps both transfer actions disabled.
  status_service_ = device.HasService("StatusService")
                        ? dynamic_cast<TStatusService*>(&device.GetService("StatusService"))
                        : nullptr;
  Refresh();
  for (TPanel* part : {EditPnl, DownloadPnl}) {
    part->SetVisible(false);
    part->SetVisible(true);
  }
}

// Drops a command that was not served yet. If its turn still comes, ServeRequest finds kNone and
// just gives the turn back; were pending_ kept, Idle would stay false after the next activation.
void TCurveListViewForm::Deactivated() {
  pending_ = kNone;
  service_ = nullptr;
}

void TCurveListViewForm::Refresh() {
  if (!service_) return;
  FillView(*HelpCurveView, false);
  FillView(*DownloadCurveView, true);
}

// Rebuilds one list from scratch. Row i shows the service's curve i, which lets Drop use a row
// index as a position in the edit list.
void TCurveListViewForm::FillView(TListView& view, bool download) {
  const bool online = service_->DeviceOnline();
  const int32_t count =
      download ? service_->GetDownloadCurveCount() : service_->GetHelpCurveCount();
  const TUnitSystem system = CurrentUnitSystem();
  view.BeginUpdate();
  view.Clear();
  for (int32_t i = 0; i < count; ++i) {
    TCurve& curve = download ? *service_->GetDownloadCurve(i) : *service_->GetHelpCurve(i);
    TListItem* row = view.Add();
    // CurveOf reads this pointer back. The row does not own the curve, so the pointer goes stale
    // once the curve is destroyed, until the next refill.
    row->Data = &curve;
    row->SetCaption(curve.Name());
    row->AddSubItem(std::to_string(curve.GetID()));
    row->AddSubItem(CurveManager->GetCurveTypeCaptionByID(curve.GetCurveTypeID()));
    row->AddSubItem(CurveManager->GetWizardCaption(curve.GetWizardType()));
    const TDeviceUnit& x_unit = curve.XUnit();
    // The length is kept in SI units; it is turned into the device's raw value first and then into
    // text in the unit system now in use.
    row->AddSubItem(x_unit.RawToText(system, x_unit.ScaledToRaw(usSI, curve.GetXLength())) + " " +
                    x_unit.GetCaption(system));
    row->AddSubItem(std::to_string(curve.GetNoOfSetPoints()));
    if (!download) {
      row->SetImageIndex(kEditCurveImage);
    } else if (online) {
      // The first matching state wins: a curve that is both deleted and changed shows
      // kDeletedImage, and one not yet downloaded shows kNotDownloadedImage whatever its other
      // flags. Offline, no state image is set.
      row->SetImageIndex(!curve.GetDownloaded() ? kNotDownloadedImage
                         : curve.Deleted()      ? kDeletedImage
                         : curve.Changed()      ? kChangedImage
                                                : kDownloadedImage);
    }
  }
  view.EndUpdate();
}

// Tests the states in the same order as the images in FillView, so tip and image agree. The tip is
// empty when offline or when the row has no curve.
std::string TCurveListViewForm::DownloadTip(const TListItem& row) const {
  const TCurve* curve = CurveOf(&row);
  if (!curve || !service_ || !service_->DeviceOnline()) return "";
  return LanguageText(!curve->GetDownloaded() ? "CurveNew"
                      : curve->Deleted()      ? "CurveDeleted"
                      : curve->Changed()      ? "CurveDownloadedChanged"
                                              : "CurveDownloaded");
}

// One command may wait at a time, because the argument fields have room for one set of arguments.
// ServeRequest clears pending_ when it takes the command, which makes the form idle again.
bool TCurveListViewForm::Idle() const {
  return service_ && client_.IsConnected() && pending_ == kNone;
}

bool TCurveListViewForm::Started() const {
  return service_ && service_->GetServiceStatus() == ssStarted;
}

TListView* TCurveListViewForm::FocusedView() const {
  if (HelpCurveView->Focused()) return HelpCurveView;
  if (DownloadCurveView->Focused()) return DownloadCurveView;
  return nullptr;
}

TCurve* TCurveListViewForm::CurveOf(const TListItem* row) {
  return row ? static_cast<TCurve*>(row->Data) : nullptr;
}

// Collects curves from top to bottom, an order that joining and copying then pass on to the
// service. Rows without a curve are skipped.
std::vector<TCurve*> TCurveListViewForm::Curves(const TListView& view, bool selected_only) {
  std::vector<TCurve*> curves;
  for (int i = 0; i < view.Count(); ++i) {
    const TListItem* row = view.Item(i);
    if ((!selected_only || row->Selected()) && row->Data) curves.push_back(CurveOf(row));
  }
  return curves;
}

// A curve marked as deleted in the download list counts as no selection, which disables editing
// its properties and values.
TCurve* TCurveListViewForm::SelectedCurve() const {
  const TListView* view = FocusedView();
  if (!view || view->SelCount() != 1) return nullptr;
  TCurve* curve = CurveOf(view->Selected());
  return curve && !(view == DownloadCurveView && curve->Deleted()) ? curve : nullptr;
}

void TCurveListViewForm::Command(TCommand command) {
  // Set before the request, so that ServeRequest finds the command even if the turn is granted
  // within the call.
  pending_ = command;
  client_.Request();
}

void TCurveListViewForm::ServeRequest() {
  const TCommand command = std::exchange(pending_, kNone);  // also when it fails
  // A turn can come after Deactivated has dropped the command; it still has to be released.
  if (command == kNone || !service_) {
    client_.Release();
    return;
  }
  {
    // The inner block closes the bracket before the turn is released, so the update ends while
    // this client still holds its turn.
    TUpdateBracket bracket(service_->Provider());
    Serve(command);
  }
  client_.Release();  // the turn is done: the next command may ask at once
}

// Runs inside the update bracket with service_ set. Most branches empty their argument field with
// std::exchange as they read it, so no pointers linger to curves the call may destroy.
void TCurveListViewForm::Serve(TCommand command) {
  switch (command) {
    case kNewCurve:
      service_->NewCurve();
      break;
    case kJoinCurves:
      service_->JoinCurves(std::exchange(selection_, {}));
      break;
    case kDeleteEditCurves:
      for (const TCurve* curve : std::exchange(selection_, {})) {
        // Must come before the deletion, or the curve window would go on drawing from a destroyed
        // curve.
        ForgetShown(curve);
        service_->DeleteEditCurve(*curve);
      }
      // Until the next refill the rows still carry pointers to the deleted curves, so none of them
      // is left selected.
      HelpCurveView->SetSelected(nullptr);
      break;
    case kEditProperties:
      if (TCurve* curve = std::exchange(chosen_curve_, nullptr)) service_->EditProperties(*curve);
      break;
    case kMoveEditCurves:
      // Keeps the relative order of the dragged curves, given that MoveEditCurve puts a curve at
      // the index it is passed. Curves from at or above the drop row go there one after another,
      // each pushing the previous one up. Those from below follow in reverse at one fixed index,
      // each pushing the previous one down. Dropping rows 1 and 3 on row 2 moves the first curve
      // to 2 and the second to 3.
      for (const TCurve* curve : drag_list_) service_->MoveEditCurve(*curve, drop_index_);
      // With nothing moved from at or above the drop row, the curves from below take the drop
      // row's own index.
      if (!drag_list_.empty()) ++drop_index_;
      for (auto it = drag_list_after_.rbegin(); it != drag_list_after_.rend(); ++it) {
        service_->MoveEditCurve(**it, drop_index_);
      }
      break;
    case kAutoNumerate:
      service_->AutoNumerate();
      break;
    case kCopyDown:
      for (const TCurve* curve : drag_list_) {
        // The count is read anew for each copy, so copies are appended in the order of drag_list_.
        service_->InsertDownloadCurve(CopyOf(*curve), service_->GetDownloadCurveCount());
      }
      break;
    case kCopyUp:
      for (const TCurve* curve : drag_list_) {
        std::unique_ptr<TCurve> copy = CopyOf(*curve);
        // The copy is built from the original's saved state, so the downloaded flag is reset
        // explicitly for the edit list.
        copy->SetDownloaded(false);
        service_->InsertEditCurve(std::move(copy), service_->GetHelpCurveCount());
      }
      break;
    case kDeleteDownloadCurves:
      for (const TCurve* curve : std::exchange(selection_, {})) {
        ForgetShown(curve);
        service_->DeleteDownloadCurve(*curve);
      }
      DownloadCurveView->SetSelected(nullptr);
      break;
    case kUndelete:
      for (const TCurve* curve : std::exchange(selection_, {})) {
        // The cast is legal because selection_ was filled from non-const curves; the vector merely
        // stores them as const.
        const_cast<TCurve*>(curve)->SetDeleted(false);
      }
      break;
    case kNone:
      break;
  }
}

// Copies by saving the curve into two dictionaries and constructing a new one from them, so the
// copy carries what SaveInfo and SaveData write. The caller owns the result.
std::unique_ptr<TCurve> TCurveListViewForm::CopyOf(const TCurve& curve) const {
  const TRef<TSLDictionary> header = MakeRef<TSLDictionary>();
  const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
  curve.SaveInfo(*header);
  curve.SaveData(*data);
  return std::make_unique<TCurve>(service_->Device().Manager().Model(), *header, *data);
}

// The curve is set before Show because the window's OnShow redraws from it. The explicit fit
// covers a window that is already on screen.
void TCurveListViewForm::ShowCurve(TCurve* curve) {
  if (!curve || !CurveViewForm) return;
  CurveViewForm->SetCurve(curve);
  CurveViewForm->Show();
  CurveViewForm->FitViewExecute();
}

void TCurveListViewForm::ForgetShown(const TCurve* curve) {
  if (CurveViewForm && CurveViewForm->Curve() == curve) CurveViewForm->SetCurve(nullptr);
}

// The list with the focus and a selection decides which delete command is issued. Already deleted
// download curves are left out: with three selected and one of them marked, two go into
// selection_.
void TCurveListViewForm::DeleteExecute() {
  if (!Idle()) return;
  TListView* view = HelpCurveView->Focused() && HelpCurveView->SelCount() > 0 ? HelpCurveView
                    : DownloadCurveView->Focused() && DownloadCurveView->SelCount() > 0
                        ? DownloadCurveView
                        : nullptr;
  if (!view) return;
  const char* question =
      view->SelCount() == 1 ? "Delete the selected curve?" : "Delete the selected curves?";
  if (MessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
  selection_.clear();
  for (TCurve* curve : Curves(*view, true)) {
    if (view == HelpCurveView || !curve->Deleted()) selection_.push_back(curve);
  }
  Command(view == HelpCurveView ? kDeleteEditCurves : kDeleteDownloadCurves);
}

void TCurveListViewForm::UploadExecute() {
  // The question is skipped when the download list is empty, as there is nothing to lose.
  if (service_->GetDownloadCurveCount() > 0 &&
      MessageDlg("The upload process will delete all the curves in the curves window! Do you "
                 "want to continue anyway?",
                 mtWarning, mbYes | mbCancel) != mrYes) {
    return;
  }
  // The Ctrl key is read here, after any dialog has closed, so its state at that moment counts and
  // not at the click.
  service_->StartUpload(CtrlHeld(), view_.Warning());
}

void TCurveListViewForm::DownloadExecute() {
  // Without a status service the shorter question is asked, which does not mention stopping the
  // firmware.
  const std::string question =
      status_service_ && status_service_->FirmwareRunning()
          ? "The download process will stop the firmware and delete all the curves actually "
            "saved into the controller!\rDo you want to continue anyway?"
          : "The download process will delete all the curves actually saved into the "
            "controller!\rDo you want to continue anyway?";
  if (MessageDlg(question, mtWarning, mbYes | mbCancel) != mrYes) return;
  service_->StartDownload(CtrlHeld(), nullptr, view_.Warning());
}

void TCurveListViewForm::UpdateDownload() {
  const bool enabled = client_.IsConnected() && status_service_ &&
                       status_service_->DeviceOnline() && service_ && service_->IsIdle();
  Download->SetEnabled(enabled);
  // The service is consulted only when enabled is true, which implies that service_ is not null.
  const bool warn = enabled && !service_->AllCurvesDownloaded();
  if (warn) ChangeWarnBtn->SetCaption(LanguageText("CurvesChanged"));
  Panel5->SetVisible(warn);
}

// Lets the curve window follow the selection while it is visible. With no selected curve, a hidden
// window, or a deletion from this same list pending, the window is emptied, so it does not pick up
// a curve about to go.
void TCurveListViewForm::ViewChange(TListView& view) {
  if (!CurveViewForm) return;
  const TCommand own_delete = &view == HelpCurveView ? kDeleteEditCurves : kDeleteDownloadCurves;
  TCurve* curve = CurveOf(view.Selected());
  if (curve && CurveViewForm->Visible() && pending_ != own_delete) {
    CurveViewForm->SetCurve(curve);
    CurveViewForm->FitViewExecute();
  } else {
    CurveViewForm->SetCurve(nullptr);
  }
}

void TCurveListViewForm::StartDrag(TListView& view, TMouseButton button) {
  if (button == mbLeft && view.Selected()) view.BeginDrag(false, {});
}

// Accepts three drags: edit list onto a row of itself to reorder, download list onto the edit list
// to copy up, and edit list onto the download list to copy down. Dragging within the download list
// is refused.
bool TCurveListViewForm::DropAccepted(const TListView& target, const TControl& source,
                                      const TListItem* row) const {
  if (!Idle()) return false;
  if (&target == HelpCurveView) {
    return (&source == HelpCurveView && row) ||
           (&source == DownloadCurveView && DownloadCurveView->SelCount() > 0);
  }
  return &target == DownloadCurveView && &source == HelpCurveView;
}

// Relies on DropAccepted having approved the drag: the reorder branch uses row without a test, and
// that case is accepted only over a row.
void TCurveListViewForm::Drop(const TListView& target, const TControl& source, TListItem* row) {
  const auto chosen = [](const TListView& view) {
    const std::vector<TCurve*> curves = Curves(view, true);
    return std::vector<const TCurve*>(curves.begin(), curves.end());
  };
  if (&target == DownloadCurveView) {
    drag_list_ = chosen(*HelpCurveView);
    Command(kCopyDown);
  } else if (&source == DownloadCurveView) {
    drag_list_ = chosen(*DownloadCurveView);
    Command(kCopyUp);
  } else {
    drop_index_ = row->Index();
    drag_list_.clear();
    drag_list_after_.clear();
    // Splits the selection at the drop row for Serve: with a drop on row 2, selected rows 0 and 2
    // go to drag_list_ and row 4 to drag_list_after_.
    for (int i = 0; i < HelpCurveView->Count(); ++i) {
      const TListItem* item = HelpCurveView->Item(i);
      if (!item->Selected()) continue;
      (i <= drop_index_ ? drag_list_ : drag_list_after_).push_back(CurveOf(item));
    }
    Command(kMoveEditCurves);
  }
}

}  // namespace tav
