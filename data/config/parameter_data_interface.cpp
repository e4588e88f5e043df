/*
 * Ties the export and import steps of a configuration file to the shared parameter tree data. A
 * step takes two calls of Execute: the first checks that the tree data is idle, starts the
 * transfer and makes the control wait, and the transfer's callback continues the control. The
 * second call raises the transfer's error or, on export, moves the rows into the item's
 * dictionary. The member continuing_ tells the two calls apart.
 */
#include "data/config/parameter_data_interface.h"

#include <string>

#include "data/config/parameter_tree_data.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/directory_parameter.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TParameterDataInterface::TParameterDataInterface(TParameterService& service) : service_(service) {
  Name = "Parameters";
}

std::string TParameterDataInterface::GetTypeName(int32_t index) const {
  if (index != 0) throw Exception("index out of bounds");
  return "Parameters";
}

int32_t TParameterDataInterface::GetItemCount() const { return service_.GetTopDirectoryCount(); }

void TParameterDataInterface::GetItem(int32_t index, TDataItem& item) const {
  item.SetType("Parameters");
  item.SetVersion(2);
  item.SetName(service_.GetTopDirectory(index).Caption());
  item.SetPath("Configuration");
}

TParameter& TParameterDataInterface::ItemDirectory(const TExecuteControl& control) const {
  const std::string name = control.Item->GetName();
  TParameter* directory = service_.FindTopDirectory(name);
  if (!directory) throw Exception(Format("no parameter directory '%s'", name));
  return *directory;
}

// A tree data busy with another transfer ends the step before the control waits.
void TParameterDataInterface::RequireIdle(const TParameterTreeData& data, const char* operation) {
  if (data.State() != TParameterTreeData::tsIdle)
    throw Exception(Format("TParameterTreeData.%s: wrong state", operation));
}

void TParameterDataInterface::Execute(TExecuteControl& control) {
  if (control.StepType != dsExport && control.StepType != dsImport) return;
  TParameterTreeData& data = SharedParameterTreeData();
  // A first call that raises, for instance because the tree data is busy, does so before
  // continuing_ is set, so the next call is again a first one.
  if (!continuing_) {
    if (control.StepType == dsExport) BeginExport(control);
    if (control.StepType == dsImport) BeginImport(control);
    return;
  }
  // Both flags are reset before the error is looked at, so a failed step does not leave the next
  // one to start as a second call.
  continuing_ = false;
  control.Repeat = false;
  if (!data.Error().empty()) {
    const std::string error = data.Error();
    data.Clear();
    if (control.StepType == dsImport) throw EItemNotWritten(error);
    throw Exception(error);
  }
  if (control.StepType == dsExport) data.MoveToExport(*control.Item->Dictionary());
  data.Clear();
}

void TParameterDataInterface::BeginExport(TExecuteControl& control) {
  TParameterTreeData& data = SharedParameterTreeData();
  TParameter& directory = ItemDirectory(control);
  control.WriteLog("Get Parameter Data " + control.Item->GetName());
  RequireIdle(data, "GetData");
  // With no node to read, GetData calls back before it returns, so the flags and the wait must be
  // in place first.
  control.Repeat = true;
  continuing_ = true;
  control.Wait(this);
  data.GetData(service_, directory,
               [this, &control](TParameterTreeData&) { control.Continue(this); });
}

void TParameterDataInterface::BeginImport(TExecuteControl& control) {
  TParameterTreeData& data = SharedParameterTreeData();
  control.WriteLog("Set Parameter Data " + control.Item->GetName());
  RequireIdle(data, "SetData");
  // LoadFromDictionary looks up its keys before it clears, so this drops the old rows even when a
  // lookup raises.
  data.Clear();
  data.LoadFromDictionary(service_, *control.Item->Dictionary());
  // Unlike export, import accepts a missing directory: SetData then writes the rows alone and sets
  // no other parameter to its default.
  TParameter* directory = service_.FindTopDirectory(control.Item->GetName());
  control.Repeat = true;
  continuing_ = true;
  control.Wait(this);
  data.SetData(service_, directory,
               [this, &control](TParameterTreeData&) { control.Continue(this); });
}

}  // namespace tav
