#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/services/peer_started_service.h"
#include "device/services/service_provider.h"
#include "drive/command_table/command_table.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TControlPanelService;
class TCTDataInterface;
class TModelItem;
class TModuleService;
class TParameterService;
class TSLDictionary;
class TScriptTaskInterface;
class TStatusService;
class TUnitService;
class TVariableService;

// The device service "CommandTableService": the PC copy of one drive's command table. Its task
// "CommandTableSrv" uploads the table by the reader script and downloads it by the writer script
// of the archive "CommandTable"; the windows edit it through the operations here, each change in
// one update group of the provider, and the data interface "Command Table" keeps it in
// configuration files. GUI thread only.
class TCommandTableService final : public TPeerStartedService {
 public:
  enum TTransferState : uint8_t { tsNone = 0, tsIdle = 1, tsUpload = 2, tsDownload = 3 };
  // Hears of a download's end: why it failed, empty when the drive took the table.
  using TDownloadDone = std::function<void(const std::string& error)>;
  // Where a transfer tells why it failed: the warnings of the window that asked for it.
  using TReport = std::function<void(const std::string& text)>;

  static constexpr const char* kTypeName = "Command Table";
  static constexpr int32_t kVersion = 1;
  static constexpr int32_t kImageIndex = 40;

  TCommandTableService(TDevice& device, TSLNamedCollection& config);
  ~TCommandTableService() override;

  void ShutDown(bool& busy) override;
  void Kill() override;
  // The drive may have restarted: what it holds is not known, so the table counts as not
  // downloaded.
  void ConnectionRecovered() override;

  // N: the modules' "NumOfCmdTabEntries" when not negative, else 255; at most 255.
  int32_t GetEntryCount() const;
  TCommandTableEntry& GetEntry(int32_t number) { return table_.Entry(number); }
  const TCommandTableEntry& GetEntry(int32_t number) const { return table_.Entry(number); }
  bool IsIdle() const { return transfer_state_ == tsIdle; }
  bool IsAvailable() const { return GetServiceStatus() != ssNotAvailable; }
  bool HasEntries() const { return table_.HasEntries(); }
  bool Modified() const { return table_.Modified; }
  bool ClipboardFilled() const { return table_.ClipboardFilled; }
  bool ClipboardCut() const { return table_.ClipboardCut; }
  int32_t ClipboardCount() const { return table_.ClipboardCount; }
  const TMotionCmd* UnknownCommand() const { return table_.UnknownCommand(); }
  const TMotionCmd* FindMotionCmd(int32_t master_id, int32_t sub_id) const {
    return table_.FindMotionCmd(master_id, sub_id);
  }
  TTransferState TransferState() const { return transfer_state_; }
  bool DeviceOnline() const;
  bool FirmwareRunning() const;

  // Only while idle; dropped otherwise, a dropped download telling its on_done. A download
  // asked for while the connection to the drive counts as lost fails at once, sending nothing.
  // Why a transfer failed goes to report, else to the download's on_done, whose requester tells
  // it (a configuration's load names it among the items not written), else (as for the start's
  // upload) to a message box of the program.
  void RequestUpload(bool debug_mode, TReport report = {});
  void RequestDownload(bool debug_mode, TDownloadDone on_done, TReport report = {});
  // A download at once when idle, else as soon as the transfer running ends.
  void RequestDownloadWhenIdle(bool debug_mode, TDownloadDone on_done);

  void SetEntry(int32_t number, const std::string& name, int32_t next_seq_cmd_id,
                const std::vector<TMotionCmdParValue>& values, const TMotionCmd* command);
  void SetEntryByIDs(int32_t number, const std::string& name, int32_t next_seq_cmd_id,
                     const std::vector<TMotionCmdParValue>& values, int32_t master_id,
                     int32_t sub_id);
  // The entry's command and a copy of its values.
  const TMotionCmd* GetEntryCommand(const TCommandTableEntry& entry,
                                    std::vector<TMotionCmdParValue>& values) const;
  const TMotionCmd* GetNewEntryDefaults(std::vector<TMotionCmdParValue>& values) const;
  void ResetParameterValues(const TMotionCmd* command,
                            std::vector<TMotionCmdParValue>& values) const;
  void DeleteEntry(int32_t number);
  // While idle: every entry; online the question whether to download the empty table.
  void DeleteTable(TReport report = {});
  void CopyEntry(int32_t source, int32_t target) { table_.CopyEntry(source, target); }

  // ClearMarks opens an update group that DeleteMarked, CopyMarked or CutMarked closes.
  void ClearMarks();
  void MarkEntry(int32_t number) { table_.MarkEntry(number); }
  void DeleteMarked();
  void CopyMarked();
  void CutMarked();
  void ClearClipboard();
  void Paste(int32_t target);

  // Appends the text block of every defined entry to the file.
  void ExportText(const std::string& file_name) const;
  // False when the user stops the export of a modified table of an online drive.
  bool ConfirmExport() const;
  void BuildDataDict(TSLDictionary& dictionary) const;
  void ImportDataDict(const TSLDictionary& dictionary);
  // A configuration load: the table, marked modified, shown from its first entry.
  void LoadFromConfiguration(const TSLDictionary& dictionary);

  int32_t CurrentEntry = 1;
  bool DebugMode = false;

  TServiceProvider& Provider() { return provider_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TCTDataInterface& DataInterface() { return *data_interface_; }
  TModuleService* Modules() const { return module_service_; }
  TUnitService* Units() const { return unit_service_; }
  TStatusService* Status() const { return status_service_; }
  TParameterService* Parameters() const { return parameter_service_; }
  TVariableService* Variables() const { return variable_service_; }
  TControlPanelService* ControlPanel() const { return control_panel_service_; }

 private:
  bool FindServices() override;
  void StartStep(bool& busy) override;
  int64_t DefaultRawValue(const TMotionCmdPar& definition) const;

  void Step();
  void StartScript(const char* path, const std::vector<TRef<TSLObject>>& arguments);
  void TransferDone();
  void TakeUpload();
  // A transfer that ended with an error: the message, the table as it was.
  void TransferFailed(const std::string& error);
  // Tells the user why a transfer failed: through report, the window that asked for it, if any.
  void Tell(const std::string& text, const TReport& report);
  void EndTransfer();
  void CallDownloadDone(const std::string& error);

  TCommandTable table_;
  TModuleService* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TVariableService* variable_service_ = nullptr;
  TControlPanelService* control_panel_service_ = nullptr;

  TTransferState transfer_state_ = tsNone;
  TDownloadDone on_download_done_;
  TReport transfer_report_;  // of the transfer in hand
  bool queued_download_ = false;
  bool queued_debug_mode_ = false;
  TDownloadDone queued_on_done_;
  bool interface_registered_ = false;
  TModelItem* model_item_;  // owned by the model tree
  std::unique_ptr<TCTDataInterface> data_interface_;
  std::unique_ptr<TScriptTaskInterface> script_;
  TServiceProvider provider_{this};
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
