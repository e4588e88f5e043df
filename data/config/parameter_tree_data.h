#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TParameter;
class TParameterService;

// One parameter's value as a configuration file keeps it: texts in the "SCALED"
// display mode of unit system SI.
struct TParameterDataItem {
  int32_t UPID = 0;
  std::string Caption;  // the caption path from the root, joined by "\"
  std::string Data;
  std::string Default;
  std::string Min;        // integer parameters only
  std::string Max;        // integer parameters only
  int32_t UUID = 0;       // integer parameters only
  int32_t Attribute = 0;  // the AddrUsage word
  bool NamesUPID = false;  // an integer whose value names a parameter or variable
};

// A snapshot of the values of one sub-tree of a drive's parameters, kept as
// rows and stored in a script dictionary under "ParameterTreeData", and written
// back with every difference to the destination's tree reported to the import
// log. One instance serves the whole program, one transfer at a time. GUI
// thread only.
class TParameterTreeData {
 public:
  using TDone = std::function<void(TParameterTreeData& data)>;
  enum TState : uint8_t { tsIdle = 0, tsReading = 1, tsWriting = 2 };

  TParameterTreeData();

  // Each refuses while a transfer runs: "TParameterTreeData.<operation>: ..." .
  void Clear();
  // Rows for every node below root, at every depth, that holds a valid value (of a drive: that
  // held one, so that the drive has it) and is no enumeration or radio child: depth first, each
  // node before its children, each with its caption path from the root; read by the batch where
  // not valid (of a drive: all of them, so that a drive gone or restarted is never exported from
  // memory), then their texts; done follows.
  void GetData(TParameterService& service, TParameter& root, TDone done);
  // Writes the rows (see ApplyRows); the writable parameters below root, at every depth, that no
  // row names take their defaults (none without root). done follows.
  void SetData(TParameterService& service, TParameter* root, TDone done);
  // A row of another tree name than the rows before raises.
  void AddRow(int32_t upid, const std::string& tree_name);

  // Adds "ParameterTreeData": the rows of UPID up to 0xFFFF, and "TreeName".
  void SaveToDictionary(TSLDictionary& dictionary) const;
  // The same, written to the same bytes, for a file about to be written: the rows move into a
  // "DataArray" that writes them straight as script text, with no script value per field, and
  // serves no other use. No rows are left; refused while a transfer runs.
  void MoveToExport(TSLDictionary& dictionary);
  // The rows of the dictionary's "ParameterTreeData"; a missing key raises.
  void LoadFromDictionary(TParameterService& service, const TSLDictionary& dictionary);
  void SaveToFile(const std::string& file_name) const;
  // Through the parameter service of the last transfer; before any raises
  // "TParameterTreeData.LoadFromFile: no parameter service".
  void LoadFromFile(const std::string& file_name);

  const std::vector<TParameterDataItem>& Rows() const { return rows_; }
  std::vector<TParameterDataItem>& Rows() { return rows_; }
  const std::string& TreeName() const { return tree_name_; }
  TState State() const { return state_; }
  TParameterService* Service() const { return service_; }
  // Why the last read or write failed; empty when it did not.
  const std::string& Error() const { return error_; }
  TSLDictionary& RowType() const { return *row_type_; }

  // Set by the parameter window while it loads a class file into a drive.
  bool InUse = false;

 private:
  void RequireIdle(const char* operation) const;
  // The row's value as stored: a value that names a parameter or variable by DEVICE_UPID names
  // it by UPID.
  std::string StoredData(const TParameterDataItem& row) const;
  // Adds "ParameterTreeData" with the rows' array and "TreeName".
  void Store(TSLDictionary& dictionary, TSLObject* data_array) const;
  // The rows' texts from their nodes; an exception ends the collection with a
  // message and the error.
  void CollectValues();
  // The parameters below root, at every depth, that a file must name: writable in ROM, UPID up to
  // 0xFFFF, no enumeration or radio child; those that no row names, in the order of the
  // service's UPID index (by UPID text: "10" before "9").
  std::vector<TParameter*> Leftovers(TParameter* root) const;
  // Compares every row with the destination, reports each difference, corrects
  // the values and gives the nodes to write: the rows' in row order, then the leftovers set to
  // their defaults.
  std::vector<TParameter*> ApplyRows(TParameter* root);
  // The row against its destination node (none: nullptr).
  void ApplyRow(const TParameterDataItem& row, TParameter* node, std::vector<TParameter*>& writes);
  // In the service's turn: the nodes read (or written) in one batch, then next; without nodes
  // next follows at once.
  void Transfer(const std::vector<TParameter*>& nodes, bool write, std::function<void()> next);
  void Finish();

  TRef<TSLDictionary> row_type_;
  std::string tree_name_;
  std::vector<TParameterDataItem> rows_;
  std::vector<TParameter*> nodes_;  // of the rows, while a read runs
  TParameterService* service_ = nullptr;
  TState state_ = tsIdle;
  std::string error_;
  TDone on_done_;
  TServiceClient client_;  // of the parameter service's provider
};

// The one tree data, made on first use.
TParameterTreeData& SharedParameterTreeData();

}  // namespace tav
