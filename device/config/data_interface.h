#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/exception.h"

namespace tav {

class TDataItem;
class TExecuteControl;

// The step types that the module service hands to data interfaces through its
// execute control.
enum TDataStep : int32_t {
  dsExport = 2,  // read the item's data from the drive into the item
  dsImport = 3,  // write the item's data to the drive
  dsBegin = 4,   // before an export or import, without item
  dsCheck = 5,   // import: check each item before any is written
  dsEnd = 7,     // after an export or import, without item
};

// Raised by an import step whose item did not reach the drive: it fails the import, while an item
// that cannot be taken (damaged, or of a form that no interface loads) is skipped with a warning.
// The end of an import, where an interface writes what its items loaded, has no item of its own:
// it names the items that did not reach the drive.
class EItemNotWritten : public Exception {
 public:
  explicit EItemNotWritten(std::string reason, std::vector<std::string> items = {})
      : Exception(std::move(reason)), items_(std::move(items)) {}
  // Empty: the step's own item.
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// One kind of device data in a configuration file (parameters, variables, ...),
// served by the device service that registers it with its module service. The
// selection dialog writes one "TRUE" or "FALSE" per item into Selection. An
// interface that must wait for the drive sets the control's Repeat, waits on
// itself and continues the control when done; it clears Repeat once the item is
// done.
class TDataInterface {
 public:
  // Bits of the import and export flags.
  static constexpr uint8_t kOnline = 1;
  static constexpr uint8_t kOffline = 2;

  virtual ~TDataInterface() = default;

  virtual int32_t GetTypeCount() const = 0;
  virtual std::string GetTypeName(int32_t index) const = 0;
  virtual int32_t GetItemCount() const = 0;
  // One step of the control's StepType on its Item.
  virtual void Execute(TExecuteControl& control) = 0;
  // Fills the "Info" of a fresh item for item number index.
  virtual void GetItem(int32_t index, TDataItem& item) const = 0;
  // The sub-group under which the export choice lists the item; empty: none. Items of one
  // sub-group follow each other.
  virtual std::string GetItemGroup(int32_t) const { return {}; }
  // Why the chosen items (by index) cannot go into a configuration file, as the user's text;
  // empty when they can. Asked once the user has chosen, before anything is saved.
  virtual std::string ExportRefusal(const std::vector<int32_t>& /*chosen*/,
                                    bool /*online*/) const {
    return {};
  }

  // The entry equals "TRUE" in any letter case; false for an index outside.
  bool IsItemSelected(int32_t index) const;
  void SetItemSelected(int32_t index, bool value);
  void ClearItemSelection() { Selection.clear(); }
  void AddItemSelection(const std::string& text) { Selection.push_back(text); }

  std::vector<std::string> Selection;
  std::string Name;
  TExecuteControl* Control = nullptr;  // set by the module service before each step
  int32_t ImageIndex = -1;
  uint8_t ImportFlags = kOnline | kOffline;
  uint8_t ExportFlags = kOnline | kOffline;
  int32_t MinImportLevel = 1;  // the lowest user level that imports online
};

}  // namespace tav
