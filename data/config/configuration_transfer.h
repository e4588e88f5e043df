#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/config/data_item.h"
#include "device/info/execute_control.h"

namespace tav {

class TDataInterface;
class TDataInterfaceRegistry;
class TDevice;
class TLogWindow;
class TParameterService;
class TSLArray;
class TSLDictionary;

// One module of a drive as a configuration file names it.
struct TModuleTree {
  int32_t TreeLevel = 0;
  std::string TreeName;
};

// What a configuration transfer needs of the module service that runs it.
class TConfigurationHost {
 public:
  virtual TDevice& Device() const = 0;
  // The drive's modules, in module order.
  virtual std::vector<TModuleTree> ModuleTrees() const = 0;
  // Tells the client that holds the module service's provider that the operation has ended.
  virtual void NotifyCurrentClient() = 0;

 protected:
  ~TConfigurationHost() = default;
};

// Saves a drive's configuration to a ".tvk" file and loads one, as steps on an execute control
// that hand each item to the data interface of its type: export reads the items from the drive
// and writes the file; import reads the file, checks its format version, passwords and
// parameter trees, lets the user choose, and writes the items to the drive, its differences
// going to the import log. One operation at a time. GUI thread only.
class TConfigurationTransfer {
 public:
  using TDone = std::function<void(TConfigurationTransfer& transfer)>;
  enum TMode : uint8_t { cmIdle = 0, cmExport = 1, cmImport = 2 };

  TConfigurationTransfer(TConfigurationHost& host, TDataInterfaceRegistry& registry);
  ~TConfigurationTransfer();
  TConfigurationTransfer(const TConfigurationTransfer&) = delete;
  TConfigurationTransfer& operator=(const TConfigurationTransfer&) = delete;

  // Each does nothing while Busy; the "All" forms skip the selection dialog.
  void StartExport() { Start(cmExport, false); }
  void StartExportAll() { Start(cmExport, true); }
  void StartImport() { Start(cmImport, false); }
  void StartImportAll() { Start(cmImport, true); }

  TMode Mode() const { return mode_; }
  // From a start until its completion has been called, which is when the control waits on this
  // transfer again. A start meanwhile would take the file name the operation still uses.
  bool Busy() const { return mode_ != cmIdle || !control_.Waiting(); }
  // For a start the user asked for: while Busy, tells them so and gives true.
  bool RefusedWhenBusy() const;
  bool Aborted() const { return aborted_; }
  // Why the last import did not load every item it took, or none; empty when it did.
  const std::string& ImportFailure() const { return import_failure_; }
  // How many items of the last import were not written, which its message box has named.
  size_t UnwrittenItemCount() const { return failed_items_.size(); }
  const std::vector<std::unique_ptr<TDataItem>>& DataItems() const { return data_items_; }
  const std::vector<std::string>& SourceTrees() const { return source_trees_; }
  const std::vector<std::string>& CompatibleTrees() const { return compatible_trees_; }
  TExecuteControl& Control() { return control_; }

  std::string ConfigFileName;  // set before a start
  TDone OnDone;                // called once when the operation has ended, then cleared

 private:
  void Start(TMode mode, bool all);
  void Idle();
  void ExportStep();
  void ImportStep();
  // Hands the step type to the interface at step_index_ (none: false) and moves on.
  bool HandToNextInterface(int32_t step_type);
  // Hands the step type to the item at step_index_ (none: false) and moves on.
  bool HandToNextItem(int32_t step_type);
  void HandOver(TDataInterface& data_interface, TDataItem* item, int32_t step_type);
  // Ends a step that failed: logged, and with item_failed its item counts among the failed ones,
  // or the items named, or without either the interface itself.
  void StepFailed(const std::string& reason, bool item_failed,
                  const std::vector<std::string>& items = {});
  void Finish();
  void OpenLog(const std::string& caption);

  // Export.
  bool CanExport();
  bool ChooseExportItems();
  void WriteFile();
  TRef<TSLDictionary> FileInfo() const;

  // Import.
  void ReadFile();
  void ReadVersion3(const TSLDictionary& info, const TSLDictionary& root,
                    const std::string& file_release, const std::string& device_release);
  // False when the user declined.
  bool CheckTrees(const std::string& file_release, const std::string& device_release);
  bool PasswordRefused(const TSLDictionary& info) const;
  void TakeItems(TSLArray& items);
  // Ends the import before anything is taken: the text, shown as an error, is why it failed.
  void AbortImport(const std::string& text);
  void ShowImportResult();
  void ShowUnwrittenItems();
  // Lets go of the file an import read.
  void ReleaseFile();

  TParameterService& Parameters() const;
  std::string UpdateHint() const;

  TConfigurationHost& host_;
  TDataInterfaceRegistry& registry_;
  TMode mode_ = cmIdle;
  bool all_ = false;
  int32_t step_ = 0;
  int32_t step_index_ = 0;
  bool aborted_ = false;
  bool stop_drive_ = false;
  // Each item that an export did not read, or an import did not write, and why.
  std::vector<std::string> failed_items_;
  std::string import_failure_;
  TDataInterface* handed_ = nullptr;  // the interface of the current step
  std::vector<TDataInterface*> export_names_;
  std::vector<std::string> source_trees_;
  std::vector<std::string> compatible_trees_;
  std::vector<std::unique_ptr<TDataItem>> data_items_;
  TRef<TSLObject> file_;             // read by an import, until it ends
  TRef<TSLDictionary> file_info_;    // of an export, taken before the drive is read
  TLogWindow* log_window_ = nullptr;
  TExecuteControl control_;  // last: its task calls the members above
};

}  // namespace tav
