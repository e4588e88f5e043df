/*
 * Holds what a script debugger shows: the loaded scripts, one selection for each storage ID, with
 * their current position and breakpoints. Changes are announced through Changed, which records the
 * kind and calls the handler, and the handler can read the details back from the model, so the
 * order of state updates and calls matters. A breakpoint exists twice, as an entry in its
 * selection and as a flag in the element's TDbgInfo, and ToggleBreak keeps the two in step.
 */
#include "scripting/debugger/scr_model.h"

#include <algorithm>

#include "runtime/exception.h"
#include "script/composites/sl_collection.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/storage_manager.h"
#include "script/text/dbg_info.h"
#include "script/values/sl_ident.h"

namespace tav {

namespace {
// The name element of the storage whose text holds the position, or nullptr.
TSLObject* NameElementAt(TSLObject* root, uint16_t id, int32_t position) {
  // Both ends count: a name at 10 with length 3 matches positions 10 to 13, so a caret just behind
  // it still finds it.
  const auto holds = [id, position](const TSLObject* element) {
    if (!Is<TSLIdent>(element)) return false;
    const TDbgInfo* info = element->DebugInfo();
    return info && info->GetStorageID() == id && info->GetTokPos() <= position &&
           position <= info->GetTokPos() + info->GetTokLength();
  };
  // A script may consist of a single name, with no collection to walk.
  if (holds(root)) return root;
  if (!Is<TSLCollection>(root)) return nullptr;
  TSLObject* found = nullptr;
  static_cast<TSLCollection&>(*root).ForEach(
      false,
      [&](const TForEachInfo& info, bool& stop) {
        if (!holds(info.Obj)) return;
        found = info.Obj;
        stop = true;
      },
      TSLCollection::cyReportOnly);
  return found;
}
}  // namespace

TScrModel::~TScrModel() { ClearBreakpointFlags(); }

// Needs current_id_ to belong to an added script; at throws when the index lies outside its list.
const TBreakpoint& TScrModel::CurrentBreakpoint() const {
  return Selection(current_id_)->Breakpoints.at(breakpoint_index_);
}

const TScriptSelection* TScrModel::Selection(uint16_t id) const {
  const auto found =
      std::find_if(selections_.begin(), selections_.end(),
                   [id](const TScriptSelection& selection) { return selection.ID == id; });
  return found == selections_.end() ? nullptr : &*found;
}

// Shares the const search; the cast is valid because this object itself is not const.
TScriptSelection* TScrModel::FindSelection(uint16_t id) {
  return const_cast<TScriptSelection*>(std::as_const(*this).Selection(id));
}

void TScrModel::Changed(TScrModelChange change) {
  // Stored before the call so that the handler can ask which change it is being told of.
  change_ = change;
  if (handler_) handler_(*this);
}

void TScrModel::SetStatusText(const std::string& text) {
  status_text_ = text;
  Changed(mcStatusText);
}

void TScrModel::ClearBreakpointFlags() {
  for (const TScriptSelection& selection : selections_) {
    for (const TBreakpoint& breakpoint : selection.Breakpoints) {
      if (TDbgInfo* info = breakpoint.Element->DebugInfo()) info->SetBreakpoint(false);
    }
  }
}

void TScrModel::Reset() {
  // Flags left behind would halt the next run where no breakpoint shows.
  ClearBreakpointFlags();
  selections_.clear();
  script_names_.clear();
  current_id_ = 0;
  breakpoint_index_ = 0;
  Changed(mcReset);
}

TScriptSelection& TScrModel::Added(const std::string& storage_name, uint16_t id) {
  script_names_.push_back(storage_name);
  selections_.push_back(
      {id, CurrentStorageManager().StorageIDs().GetIDInfo(id).Data, {0, 0, psNotShown}, {}});
  // Set before the handler runs, which then finds the new script as the current one.
  current_id_ = id;
  Changed(mcScriptAdded);
  // The handler may not keep the reference: the list can grow.
  return *FindSelection(id);
}

void TScrModel::AddScript(const std::string& storage_name, uint16_t id) {
  // "loadstoobj" announces a script by the path it was given, which may name it apart from
  // its storage name: one page a storage ID.
  if (FindSelection(id) ||
      std::find(script_names_.begin(), script_names_.end(), storage_name) != script_names_.end())
    return;
  Added(storage_name, id);
}

// Suppresses repeats: when the last recorded change was of the same kind, the handler is not
// called again.
void TScrModel::Notify(TScrModelChange change) {
  if (change_ != change) Changed(change);
}

void TScrModel::ShowPosition(uint16_t id, int32_t position, int32_t length) {
  current_id_ = id;
  if (!FindSelection(id)) {
    const std::string& name = CurrentStorageManager().StorageIDs().GetIDInfo(id).Name;
    if (name.empty()) return;
    AddScript(name, id);
    // Set again because the handler called by AddScript may have selected another script.
    current_id_ = id;
    // AddScript adds nothing when the name is already listed under another ID, so the selection
    // can still be absent.
    if (!FindSelection(id)) return;
  }
  // The handler first hears of the old position while it is still stored, whether shown or
  // cleared, and of the new one once it is in place.
  if (FindSelection(id)->Position.Value != psNotShown) Changed(mcPositionLeft);
  // Looked up afresh, as the handler may have changed the list in between.
  FindSelection(id)->Position = {position, length, psShown};
  Changed(mcPositionShown);
}

void TScrModel::ClearPosition() {
  TScriptSelection* selection = FindSelection(current_id_);
  if (!selection || selection->Position.Value != psShown) return;
  // The position still reads as shown during this call and becomes psCleared afterwards; a second
  // ClearPosition then returns early.
  Changed(mcPositionCleared);
  selection->Position.Value = psCleared;
}

// Sets or clears the breakpoint on the name at position, with the element's flag deciding which.
// An unknown script or a position on no name changes nothing.
void TScrModel::ToggleBreak(uint16_t id, int32_t position) {
  TScriptSelection* selection = FindSelection(id);
  if (!selection) return;
  TSLObject* element = NameElementAt(selection->Data.Get(), id, position);
  if (!element) return;
  TDbgInfo& info = *element->DebugInfo();
  current_id_ = id;
  std::vector<TBreakpoint>& breakpoints = selection->Breakpoints;
  if (!info.GetBreakpoint()) {
    TBreakpoint breakpoint;
    breakpoint.Start = info.GetTokPos();
    breakpoint.Length = info.GetTokLength();
    breakpoint.Value = id;
    breakpoint.Element = element;
    breakpoints.push_back(breakpoint);
    breakpoint_index_ = breakpoints.size() - 1;
    info.SetBreakpoint(true);
    Changed(mcBreakpointSet);
    return;
  }
  // The start of the token identifies the entry, since it was stored when the breakpoint was set.
  // A flag without an entry means list and flags disagree, hence the exception.
  const auto found = std::find_if(breakpoints.begin(), breakpoints.end(), [&info](const TBreakpoint& b) {
    return b.Start == info.GetTokPos();
  });
  if (found == breakpoints.end()) throw Exception("TScrModel.ToggleBreak: internal error");
  breakpoint_index_ = static_cast<size_t>(found - breakpoints.begin());
  info.SetBreakpoint(false);
  Changed(mcBreakpointCleared);
  // Erased only after the handler has run, so that CurrentBreakpoint still returns the breakpoint
  // being cleared. The selection is looked up again because the handler may have added scripts.
  FindSelection(id)->Breakpoints.erase(FindSelection(id)->Breakpoints.begin() +
                                       static_cast<std::ptrdiff_t>(breakpoint_index_));
}

}  // namespace tav
