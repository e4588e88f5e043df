/*
 * Holds the values of a parameter sub-tree as rows and moves them between a drive, a script
 * dictionary and a file. On export GetData makes the rows, Transfer reads their nodes in one
 * batch, CollectValues fills in the texts, and MoveToExport or SaveToDictionary stores them. On
 * import LoadFromDictionary makes the rows, ApplyRows compares them with the destination and sets
 * its nodes, and Transfer writes those. The state keeps a second operation from touching the rows
 * during a transfer, and Finish sets it back to idle before the caller's callback runs.
 */
#include "data/config/parameter_tree_data.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/string_parameter.h"
#include "data/units/device_unit.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/config/imp_warn_form.h"
#include "device/devices/device.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"
#include "script/text/encoder_interface.h"

namespace tav {

namespace {

// The highest UPID that goes into a file. A parameter above it still gets a row and is read, but
// both ways of storing leave its row out, and Leftovers does not reset it for being unnamed.
constexpr int32_t kMaxStoredUPID = 0xFFFF;
// Used for making texts as well as for setting them. ApplyRow compares stored texts with fresh
// ones character by character, so both sides must use the same mode.
const char* const kScaled = "SCALED";

void Report(TImportWarningKind kind, const std::string& path, int32_t upid,
            const std::string& message) {
  // Without a warning form the finding is dropped and the import goes on.
  if (ImpWarnForm) ImpWarnForm->AddWarning(kind, path, upid, message);
}

const TGenericIntParameter* UPIDValued(const TParameter* node) {
  // A null node is allowed, since dynamic_cast of null gives null; callers pass on the result of a
  // lookup that may have found nothing.
  const auto* number = dynamic_cast<const TGenericIntParameter*>(node);
  return number && number->ValueIsUPID() ? number : nullptr;
}

const TVariableService* Variables(const TParameterService& service) {
  const TDevice& device = service.Device();
  return device.HasService("VariableService")
             ? dynamic_cast<const TVariableService*>(&device.GetService("VariableService"))
             : nullptr;
}

// The 16- and 32-bit radio directories replace a value that none of their
// children holds.
const TGenericRadioDirParameter* CheckedRadioDirectory(const TParameter& node) {
  if (dynamic_cast<const TRadioDir16Parameter*>(&node) ||
      dynamic_cast<const TRadioDir32Parameter*>(&node)) {
    return static_cast<const TGenericRadioDirParameter*>(&node);
  }
  return nullptr;
}

// Hands a stored row's fields to integer or text in the order of the row type's fields; data
// stands for the row's Data.
template <class TInteger, class TText>
void VisitStoredFields(const TParameterDataItem& row, const std::string& data, TInteger integer,
                       TText text) {
  // The values are stored without names, so their order alone ties them to the fields set in the
  // constructor of TParameterTreeData. Swapping Max and Min here, for example, would store each
  // under the other's name. A new field has to be added in both places.
  integer(row.Attribute);
  text(row.Caption);
  text(data);
  text(row.Default);
  text(row.Max);
  text(row.Min);
  integer(row.UPID);
  integer(row.UUID);
}

// The rows as the "DataArray" of a file being written: the array of records of the row type that
// SaveToDictionary makes, given to the encoder part by part straight from the rows instead of as
// a script value per field. Of no use but to be written.
class TStoredRows final : public TSLObject {
 public:
  // The rows are moved in and owned here, so they outlive the Clear that follows MoveToExport in
  // the export step.
  TStoredRows(TSLDictionary& row_type, std::vector<TParameterDataItem> rows)
      : row_type_(&row_type), rows_(std::move(rows)) {}

  // Each BeginComposite needs its EndComposite. One row gives: begin array, begin record, the row
  // type, begin array, eight values, and three ends. With no rows the outer array is still
  // written, empty.
  void Encode(TEncoderInterface& encoder) const override {
    const auto integer = [&encoder](int64_t value) { encoder.EncodeInteger(value); };
    const auto text = [&encoder](const std::string& value) { encoder.EncodeString(value); };
    encoder.BeginComposite(TSLArray::kArrayType);
    for (const TParameterDataItem& row : rows_) {
      encoder.BeginComposite(TSLRecord::kRecordType);
      encoder.EncodeObject(row_type_.Get());
      encoder.BeginComposite(TSLArray::kArrayType);
      VisitStoredFields(row, row.Data, integer, text);
      encoder.EndComposite();
      encoder.EndComposite();
    }
    encoder.EndComposite();
  }

 private:
  TRef<TSLDictionary> row_type_;
  std::vector<TParameterDataItem> rows_;
};

// The UPID a stored text names; -1 for a text that is no integer.
int32_t StoredUPID(const std::string& text) {
  try {
    return StrToInt(text);
  } catch (const Exception&) {
    return -1;
  }
}

}  // namespace

TParameterTreeData& SharedParameterTreeData() {
  static TParameterTreeData* shared = new TParameterTreeData;  // lives until the program ends
  return *shared;
}

// The fields in the order in which VisitStoredFields gives their values.
TParameterTreeData::TParameterTreeData() : row_type_(MakeRef<TSLDictionary>()) {
  row_type_->SetInteger("Attribute", 0);
  row_type_->SetString("Caption", "");
  row_type_->SetString("Data", "");
  row_type_->SetString("Default", "");
  row_type_->SetString("Max", "");
  row_type_->SetString("Min", "");
  row_type_->SetInteger("UPID", 0);
  row_type_->SetInteger("UUID", -1);
}

void TParameterTreeData::RequireIdle(const char* operation) const {
  if (state_ == tsIdle) return;
  if (std::string(operation) == "Clear")
    throw Exception("TParameterTreeData.Clear: is not allowed in this state");
  throw Exception(Format("TParameterTreeData.%s: wrong state", operation));
}

void TParameterTreeData::Clear() {
  RequireIdle("Clear");
  // The error and the service stay: Error() can still be read after clearing, and LoadFromFile
  // still has a service to work with.
  rows_.clear();
  nodes_.clear();
  tree_name_.clear();
}

void TParameterTreeData::AddRow(int32_t upid, const std::string& tree_name) {
  // The first row after clearing sets the tree name for all, because the stored dictionary has a
  // single TreeName. A row of another tree raises before it is added.
  if (rows_.empty()) {
    tree_name_ = tree_name;
  } else if (tree_name != tree_name_) {
    throw Exception(
        Format("Parameter %d belongs to the tree '%s', not to '%s'", upid, tree_name, tree_name_));
  }
  rows_.push_back({});
  rows_.back().UPID = upid;
}

void TParameterTreeData::GetData(TParameterService& service, TParameter& root, TDone done) {
  RequireIdle("GetData");
  service_ = &service;
  // The state is still idle here and stays so until the rows are made, as Clear would refuse
  // otherwise. An exception during the walk therefore leaves the object idle too.
  Clear();
  error_.clear();
  on_done_ = std::move(done);
  // The caption path of each directory on the way down, from root's, so that a node's path is
  // its parent's and its caption.
  const std::string root_path = root.GetPathName();
  std::vector<std::pair<const TParameter*, std::string>> prefixes = {
      {&root, root_path.empty() ? "" : root_path + "\\"}};
  // The nodes of a directory nearly always share one tree: its name is made on a change only.
  int32_t tree_index = -1;
  std::string tree_name;
  // Of a drive, every value it has, however long ago it was read: all are read again below.
  const bool from_drive = service.HasDrive();
  root.Iterate(false, [&](TParameter& node, bool&) {
    while (prefixes.back().first != node.Parent()) prefixes.pop_back();
    // The walk goes depth first, so the entries popped above belong to directories already left,
    // and the top one is the node's parent. With a root path of A, a directory B and its parameter
    // C, the stack holds "A\" and "A\B\", and C gets the path "A\B\C".
    std::string path = prefixes.back().second + node.Caption();
    if ((from_drive ? node.TestFlag(pfHeld) : node.IsValid()) && !node.AsChoiceChild()) {
      // The test for no rows makes sure the first row gets a name even if its tree index equals
      // the start value -1.
      if (rows_.empty() || node.TreeIndex() != tree_index) {
        tree_index = node.TreeIndex();
        tree_name = node.GetTreeName();
      }
      AddRow(node.UPID(), tree_name);
      rows_.back().Caption = path;
      // Goes in step with AddRow: CollectValues relies on nodes_[i] being the node of rows_[i].
      nodes_.push_back(&node);
    }
    if (node.FirstChild()) {
      // A directory without a caption adds no separator. Below "A\" its children get "A\C", not a
      // path with two separators in a row.
      if (!node.Caption().empty()) path += "\\";
      prefixes.emplace_back(&node, std::move(path));
    }
  });
  // A sub-tree of valued parameters always gives rows; one without is worth a look.
  if (rows_.empty()) {
    DebugWarning(
        Format("TParameterTreeData.GetData: no parameter below '%s' holds a value", root_path));
  }
  // The service reads those it holds no value of, of a drive all of them, and fails them all
  // once the drive is gone: a file never takes a value the drive did not give for it now.
  state_ = tsReading;
  // This runs after a failed read as well, so that the caller always gets its callback and finds
  // the reason in Error().
  Transfer(nodes_, false, [this] {
    CollectValues();
    Finish();
  });
}

void TParameterTreeData::CollectValues() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    TParameterDataItem& row = rows_[i];
    try {
      const TParameter* node = nodes_[i];
      // A node that the batch left without a value keeps its row, with empty texts.
      if (!node->IsValid()) continue;
      row.Data = node->GetValueText(usSI, kScaled).Value;
      row.Default = node->GetDefaultText(usSI, kScaled).Value;
      if (const auto* number = dynamic_cast<const TGenericIntParameter*>(node)) {
        row.Min = number->GetMinText(usSI, kScaled).Value;
        row.Max = number->GetMaxText(usSI, kScaled).Value;
        row.UUID = number->UUID();
        row.NamesUPID = number->ValueIsUPID();
      }
      row.Attribute = node->AddrUsage();
    } catch (const Exception& e) {
      // The first node that fails ends the loop and leaves the rows after it without texts. The
      // error makes the export step discard them all instead of storing a partial set.
      error_ = Format("parameter %d could not be read (%s)", row.UPID, e.Message());
      AskMessageDlg(Format("Parameter %d could not be read (%s)", row.UPID, e.Message()), mtError,
                    mbOK);
      return;
    }
  }
}

void TParameterTreeData::SetData(TParameterService& service, TParameter* root, TDone done) {
  RequireIdle("SetData");
  service_ = &service;
  error_.clear();
  on_done_ = std::move(done);
  state_ = tsWriting;
  std::vector<TParameter*> writes;
  try {
    writes = ApplyRows(root);
  } catch (...) {
    // ApplyRows handles an Exception from a single row itself, but one from the walk for leftovers
    // or from a parameter lookup ends up here. Without the way back to idle, the shared instance
    // would refuse every later transfer and Clear.
    state_ = tsIdle;
    throw;
  }
  Transfer(writes, true, [this] { Finish(); });
}

void TParameterTreeData::Transfer(const std::vector<TParameter*>& nodes, bool write,
                                  std::function<void()> next) {
  // With nothing to transfer, next runs inside this call, before GetData or SetData returns to its
  // caller.
  if (nodes.empty()) return next();
  if (client_.IsConnected()) client_.Disconnect();
  TParameterService& service = *service_;
  client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
  // The handler runs twice for one transfer. The first time it holds the turn, it fills and starts
  // the batch; OnNotify then continues the client, and the second time it collects the failures,
  // gives the turn back and calls next. The flag opened lives in the lambda itself, so each
  // transfer starts with a fresh one.
  client_.OnRequest = [this, &service, nodes, write, next,
                       opened = false](TServiceClient& client) mutable {
    if (opened) {
      // Taken while the turn is held: the next client's batch starts a list of its own.
      const std::string failures =
          TransferFailureText(service.Failures(), write ? "written" : "read");
      if (!failures.empty()) error_ = failures;
      client.Release();
      return next();
    }
    opened = true;
    try {
      write ? service.PrepareModify(client) : service.PrepareUpdate(client);
      const bool reread = !write && service.HasDrive();
      for (TParameter* node : nodes) {
        // Dropping the held value makes the update below fetch it from the drive even if it is
        // still valid in memory. Without a drive there is nothing to fetch it from, so held values
        // stay.
        if (reread) service.ParameterInvalidate(*node, client);
        write ? service.ParameterModify(*node, client) : service.ParameterUpdate(*node, client);
      }
      client.Wait(KxInfinite);
      write ? service.ExecuteModify(client) : service.ExecuteUpdate(client);
    } catch (const Exception& e) {
      // The transfer ends here, so that its caller goes on, knowing why.
      error_ = e.Message();
      DebugError(Format("%s.Transfer: %s", "TParameterTreeData", e.Message()));
      // The exception can come before a batch is open, so there is something to discard only if
      // the service's batch state is not idle.
      if (service.BatchState() != TParameterService::bsIdle)
        write ? service.DiscardModify(client) : service.DiscardUpdate(client);
      client.Release();
      next();
    }
  };
  client_.Connect(service.Provider());
  client_.Request();
}

void TParameterTreeData::Finish() {
  state_ = tsIdle;
  // The node pointers are needed only while a read runs; dropping them here keeps none beyond the
  // transfer.
  nodes_.clear();
  TDone done = std::move(on_done_);
  // A moved-from std::function has no specified content, so it is emptied explicitly. This and the
  // idle state come before the callback, which leads to calls that need an idle object, such as
  // MoveToExport and Clear in the export's second step.
  on_done_ = nullptr;
  if (done) done(*this);
}

std::vector<TParameter*> TParameterTreeData::Leftovers(TParameter* root) const {
  if (!root) return {};
  std::unordered_set<int32_t> named;
  // A row counts as naming its parameter whatever ApplyRow makes of it later, so a parameter whose
  // row fails or is refused is not reset to its default.
  for (const TParameterDataItem& row : rows_) named.insert(row.UPID);
  // Keyed as the service's UPID index keys them, whose order they take.
  std::vector<std::pair<std::string, TParameter*>> left;
  root->Iterate(false, [&](TParameter& node, bool&) {
    if (node.UPID() <= kMaxStoredUPID && (node.AddrUsage() & auROMWritable) &&
        !node.AsChoiceChild() && !named.contains(node.UPID()))
      left.emplace_back(std::to_string(node.UPID()), &node);
  });
  std::sort(left.begin(), left.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TParameter*> nodes;
  nodes.reserve(left.size());
  for (const auto& [key, node] : left) nodes.push_back(node);
  return nodes;
}

std::vector<TParameter*> TParameterTreeData::ApplyRows(TParameter* root) {
  const std::vector<TParameter*> leftovers = Leftovers(root);
  std::vector<TParameter*> writes;
  for (const TParameterDataItem& row : rows_) {
    TParameter* node = service_->GetParameter(row.UPID);
    try {
      // One bad row must not stop the others. ApplyRow adds the node to writes as its last act, so
      // a row that raises leaves no node in the list.
      ApplyRow(row, node, writes);
    } catch (const Exception& e) {
      DebugError("can't set parameter '" + (node ? node->Caption() : row.Caption) +
                 "': " + e.Message());
    }
  }
  for (TParameter* node : leftovers) {
    try {
      // This sets the value on the node; it goes to the drive with the batch that SetData hands to
      // Transfer.
      node->SetDefault(usSI);
      writes.push_back(node);
      Report(iwChange, node->GetPathName(), node->DeviceUPID(),
             "The parameter exists in the destination system but not in the source system. The "
             "parameter has been set to default!");
    } catch (const Exception& e) {
      DebugError("can't set parameter '" + node->Caption() + "': " + e.Message());
    }
  }
  return writes;
}

void TParameterTreeData::ApplyRow(const TParameterDataItem& row, TParameter* node,
                                  std::vector<TParameter*>& writes) {
  const bool offline = service_->Device().DeviceType() == dtOffline;
  if (!node) {
    // A missing parameter is reported only if the source could write it to ROM; others are passed
    // over in silence.
    if (row.Attribute & auROMWritable)
      Report(iwWarning, row.Caption, row.UPID,
             "Parameter does not exist in the destination system!");
    return;
  }
  const std::string path = node->GetPathName();
  const int32_t upid = node->DeviceUPID();
  // An offline device takes read-only parameters as well, while a drive takes only those it can
  // write to ROM.
  if (node->DeviceUPID() <= kMaxStoredUPID && (offline || (node->AddrUsage() & auROMWritable))) {
    // The cut applies only to the text to be written; the test for a changed default below uses
    // the full row.Data.
    std::string value = row.Data.substr(0, TParameterValueText::kMaxValue);
    // If the source held its default of 5 and the default here is 7, the 5 is still written, but
    // it no longer counts as a default.
    if (row.Default == row.Data && node->GetDefaultText(usSI, kScaled).Value != row.Data) {
      Report(iwWarning, path, upid,
             "Parameter was set to default value in the source system. The default value in the "
             "destination system is not the same! This will impact the pvl list.");
    }
    if (const auto* number = dynamic_cast<const TGenericIntParameter*>(node)) {
      const TDeviceUnit& unit = number->Unit();
      // Limits are compared as raw numbers in the destination's unit, so two spellings of the same
      // number give no entry.
      if (unit.TextToRaw(row.Min, usSI) != number->GetRawMin())
        Report(iwInfo, path, upid, "Minimal value has changed!");
      if (unit.TextToRaw(row.Max, usSI) != number->GetRawMax())
        Report(iwInfo, path, upid, "Maximal value has changed!");
      // The value is clamped to the destination's range. With raw limits of 0 and 100, a raw 120
      // is replaced by the text of the maximum and a raw 100 stays as it is.
      const int64_t raw = unit.TextToRaw(value, usSI);
      if (raw < number->GetRawMin()) {
        Report(iwChange, path, upid,
               "Parameter value too small! It has been set to the minimal value!");
        value = number->GetMinText(usSI, kScaled).Value;
      } else if (raw > number->GetRawMax()) {
        Report(iwChange, path, upid,
               "Parameter value too big! It has been set to the maximal value!");
        value = number->GetMaxText(usSI, kScaled).Value;
      }
      if (number->UUID() != row.UUID) Report(iwInfo, path, upid, "Unit changed!");
    } else if (const auto* text = dynamic_cast<const TStringParameter*>(node)) {
      if (value.size() > text->MaxSize()) {
        Report(iwChange, path, upid, "String size too big! The string has been truncated!");
        value.resize(text->MaxSize());
      }
    } else if (const auto* radio = CheckedRadioDirectory(*node)) {
      bool known = false;
      for (const TParameter* child : radio->GetChildren())
        known = known || Format("%d", child->GetChildValue()) == value;
      // Child values are compared as decimal text, so a row holding "3" needs a child whose value
      // is 3; without one the directory takes its default.
      if (!known) {
        Report(iwChange, path, upid,
               "The selected child in the source system does not exist in the destination system! "
               "The parameter has been set to default!");
        value = Format("%d", radio->DefValue());
      }
    }
    node->SetValueText(value, usSI, kScaled);
    writes.push_back(node);
  } else if (!offline && (row.Attribute & auROMWritable)) {
    // Nothing is written in this branch. A row equal to the destination's default gives an info,
    // any other a warning.
    if (row.Data == node->GetDefaultText(usSI, kScaled).Value) {
      Report(iwInfo, path, upid, "The parameter is read only in the destination system!");
    } else {
      Report(iwWarning, path, upid,
             "The parameter is read only in the destination system! The value in the source and "
             "destination system are different!");
    }
  }
}

std::string TParameterTreeData::StoredData(const TParameterDataItem& row) const {
  const TParameter* node = row.NamesUPID && service_ ? service_->GetParameter(row.UPID) : nullptr;
  const TGenericIntParameter* number = UPIDValued(node);
  // The reverse of the translation in LoadFromDictionary. If the value is the device UPID 500 and
  // this belongs to the parameter with UPID 20, "20" is stored. Parameters are tried before
  // variables, in the same order as on loading, and a number that neither knows keeps its text.
  if (!number || row.Data.empty()) return row.Data;
  const auto target = static_cast<int32_t>(number->Unit().TextToRaw(row.Data, usSI));
  if (const TParameter* named = service_->GetParameterByDeviceUPID(target))
    return Format("%d", named->UPID());
  if (const TVariableService* variables = Variables(*service_)) {
    if (const TVarItem* variable = variables->FindVarItemByUPID(target))
      return Format("%d", variable->UPID());
  }
  return row.Data;
}

void TParameterTreeData::Store(TSLDictionary& dictionary, TSLObject* data_array) const {
  const TRef<TSLDictionary> stored = MakeRef<TSLDictionary>();
  stored->SetObjWithName("DataArray", data_array);
  stored->SetString("TreeName", tree_name_);
  dictionary.SetObjWithName("ParameterTreeData", stored.Get());
}

// The rows stay, and the result is a real TSLArray of records that LoadFromDictionary can read
// back at once; the TStoredRows made by MoveToExport is no TSLArray and would not pass there.
void TParameterTreeData::SaveToDictionary(TSLDictionary& dictionary) const {
  const TRef<TSLArray> records = MakeRef<TSLArray>();
  records->SetCapacity(static_cast<int32_t>(rows_.size()));
  for (const TParameterDataItem& row : rows_) {
    if (row.UPID > kMaxStoredUPID) continue;
    const TRef<TSLArray> values = MakeRef<TSLArray>();
    values->SetCapacity(row_type_->GetCount());
    VisitStoredFields(
        row, StoredData(row),
        [&values](int64_t value) { values->Add(MakeRef<TSLLongint>(value).Get()); },
        [&values](const std::string& value) { values->Add(MakeRef<TSLString>(value).Get()); });
    records->Add(MakeRef<TSLRecord>(row_type_.Get(), values).Get());
  }
  Store(dictionary, records.Get());
}

void TParameterTreeData::MoveToExport(TSLDictionary& dictionary) {
  RequireIdle("MoveToExport");
  std::vector<TParameterDataItem> rows = std::move(rows_);
  rows_.clear();
  std::erase_if(rows, [](const TParameterDataItem& row) { return row.UPID > kMaxStoredUPID; });
  // Translated now, because TStoredRows writes what it is given and has no parameter service to
  // ask.
  for (TParameterDataItem& row : rows) row.Data = StoredData(row);
  Store(dictionary, MakeRef<TStoredRows>(*row_type_, std::move(rows)).Get());
}

void TParameterTreeData::LoadFromDictionary(TParameterService& service,
                                            const TSLDictionary& dictionary) {
  service_ = &service;
  const auto& stored = As<TSLDictionary>(dictionary.GetObjWithName("ParameterTreeData"));
  const std::string tree_name = stored.GetString("TreeName");
  const auto& records = As<TSLArray>(stored.GetObjWithName("DataArray"));
  // The keys have been read by now, so a dictionary that lacks one raises with the old rows still
  // in place.
  Clear();
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const auto& record = As<TSLNamedCollection>(records.GetObjAtIndex(i));
    AddRow(static_cast<int32_t>(record.GetInteger("UPID")), tree_name);
    TParameterDataItem& row = rows_.back();
    row.Caption = record.GetString("Caption");
    row.Data = record.GetString("Data");
    row.Default = record.GetString("Default");
    row.Min = record.GetString("Min");
    row.Max = record.GetString("Max");
    row.Attribute = static_cast<int32_t>(record.GetInteger("Attribute"));
    row.UUID = static_cast<int32_t>(record.GetInteger("UUID"));
    const TGenericIntParameter* number = UPIDValued(service.GetParameter(row.UPID));
    // A parameter that is unknown here, or whose value is no UPID, keeps the stored text
    // unchanged.
    if (!number) continue;
    row.NamesUPID = true;
    // The stored number names a parameter or variable by UPID; the drive knows
    // it by DEVICE_UPID.
    const TParameter* named = service.GetParameter(StoredUPID(row.Data));
    const TVarItem* variable =
        named || !Variables(service) ? nullptr : Variables(service)->FindVarItem(row.Data);
    // A stored "20" that names a parameter with device UPID 500 becomes 500; if neither a
    // parameter nor a variable is found, the target is 0. The number is then turned into text with
    // the parameter's own unit, the same unit ApplyRow uses to turn it back.
    const int64_t target = named ? named->DeviceUPID() : variable ? variable->DeviceUPID() : 0;
    row.Data = number->Unit().RawToText(usSI, target);
  }
}

void TParameterTreeData::SaveToFile(const std::string& file_name) const {
  const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  SaveToDictionary(*dictionary);
  const TRef<TSLStorageObject> target = CurrentStorageManager().CreateObject(file_name);
  target->SetData(dictionary.Get());
  target->Write();
}

void TParameterTreeData::LoadFromFile(const std::string& file_name) {
  // The service is set by GetData, SetData and LoadFromDictionary, so one of them must have run
  // before.
  if (!service_) throw Exception("TParameterTreeData.LoadFromFile: no parameter service");
  const TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(file_name);
  LoadFromDictionary(*service_, As<TSLDictionary>(stored->GetData()));
}

}  // namespace tav
