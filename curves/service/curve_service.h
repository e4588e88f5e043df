#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/services/peer_started_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TCurve;
class TCurveDataInterface;
class TModelItem;
class TModuleService;
class TScriptTaskInterface;
class TStatusService;
class TSLDictionary;
class TUnitService;

// The device service "CurveService": the PC side of a drive's motion curves in two lists, the
// edit list (curves only on the PC) and the download list (the curves meant to be in the
// drive). Its task uploads the drive's curves into the download list and downloads that list by
// running the curve reader and writer scripts; its data interface "Curves" carries both lists
// into configuration files. Windows change the lists between the provider's BeginUpdate and
// EndOfUpdate so that they redraw once. A transfer under way or asked for while the connection
// to the drive counts as lost is given up: its script is aborted and the user told. A transfer
// script that ends with an error leaves the lists as they were and only the debug log tells
// why. GUI thread only.
class TCurveService : public TPeerStartedService {
 public:
  static constexpr int32_t kImageIndex = 17;
  enum TTransferState : uint8_t { tsIdle = 0, tsUpload = 2, tsDownload = 3 };
  using TDownloadDone = std::function<void(TCurveService& service)>;

  TCurveService(TDevice& device, TSLNamedCollection& config);
  ~TCurveService() override;

  void ShutDown(bool& busy) override;
  void Kill() override;
  // The drive may have restarted: what it holds is not known, so no curve counts as downloaded.
  void ConnectionRecovered() override;

  // Transfers; a request while another transfer runs is ignored, a download telling its on_done.
  bool IsIdle() const { return transfer_state_ == tsIdle; }
  TTransferState TransferState() const { return transfer_state_; }
  void StartUpload(bool debug_mode);
  // on_done, when set, hears of the end of the download, whether it succeeded or not.
  void StartDownload(bool debug_mode, TDownloadDone on_done);
  // Why the last download did not write the curves; empty when it did.
  const std::string& DownloadError() const { return download_error_; }

  // The lists, index from 0; nullptr outside.
  int32_t GetHelpCurveCount() const { return static_cast<int32_t>(edit_curves_.size()); }
  TCurve* GetHelpCurve(int32_t index) const;
  int32_t GetDownloadCurveCount() const { return static_cast<int32_t>(download_curves_.size()); }
  TCurve* GetDownloadCurve(int32_t index) const;
  // Take the curve; an index past the end appends.
  void InsertEditCurve(std::unique_ptr<TCurve> curve, int32_t index);
  void InsertDownloadCurve(std::unique_ptr<TCurve> curve, int32_t index);
  // Moves the curve to new_index of the list without it.
  void MoveEditCurve(const TCurve& curve, int32_t new_index);
  // Frees the curve when it is in the edit list.
  void DeleteEditCurve(const TCurve& curve);
  // A downloaded curve of an online drive is only marked deleted until the next download; any
  // other curve of the download list is freed.
  void DeleteDownloadCurve(const TCurve& curve);
  // Takes the curve out of the download list and gives it to the caller; nullptr when absent.
  std::unique_ptr<TCurve> TakeDownloadCurve(const TCurve& curve);

  // Every download curve downloaded, unchanged and not marked deleted.
  bool AllCurvesDownloaded() const;
  // No ID 1..100 used twice in the download list, marked curves counting.
  bool CurveIDsUnique() const;

  // The operations of the curve wizard (WizardForm); their errors are shown in message boxes.
  // A new curve at the end of the edit list; nullptr when cancelled or failed.
  TCurve* NewCurve();
  // Joins curves of one curve type, in the given order, into a new curve at the end of the edit
  // list, offsets added to segments whose ends do not meet where the user agrees.
  void JoinCurves(const std::vector<const TCurve*>& curves);
  // Changes the curve; a calculated curve is calculated again.
  void EditProperties(TCurve& curve);

  // Gives the download list's curves not marked deleted the IDs from 1 on, in list order, once
  // the user agrees; more than 100 curves are refused.
  void AutoNumerate();

  bool DeviceOnline() const;
  // The drive's curve memory description; nullptr before the module service started.
  const TSLDictionary* CurveMemoryInfo() const;
  int64_t AvailableMemory() const { return available_memory_; }
  TServiceProvider& Provider() { return provider_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TCurveDataInterface& DataInterface() const { return *data_interface_; }
  TUnitService* Units() const { return unit_service_; }

 private:
  // An empty curve on the drive's units.
  std::unique_ptr<TCurve> MakeCurve() const;
  bool FindServices() override;
  void StartStep(bool& busy) override;
  void TransferTask();
  void Upload();
  void Download();
  // The script task with a new context, ready for its parameters.
  TScriptTaskInterface& PrepareScript(const char* path);
  // Aborts the running transfer script while the device's connection counts as lost.
  void CheckConnection();
  void TransferDone();
  // Why a transfer's script ended with an error or was aborted ("read" or "written").
  std::string TransferError(const char* transferred) const;
  // A failed transfer ("read" or "written") is told in a message box, or else written to the
  // debug log; the lists stay as they were.
  void ReportFailure(const char* transferred, const std::string& error, bool tell_user) const;
  // The end of an upload; error, when set, tells why the reader could not start.
  void UploadDone(std::string error);
  void DownloadDone();
  void CallDownloadDone();
  std::unique_ptr<TCurve> OpenTransferred(const TSLDictionary& transferred) const;
  void FreeDownloadList();

  TModelItem* model_item_;  // owned by the model tree
  std::unique_ptr<TCurveDataInterface> data_interface_;
  TModuleService* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  std::vector<std::unique_ptr<TCurve>> edit_curves_;
  std::vector<std::unique_ptr<TCurve>> download_curves_;
  TTransferState transfer_state_ = tsIdle;
  bool debug_mode_ = false;
  TDownloadDone on_download_done_;
  std::string download_error_;
  int64_t available_memory_ = 0;
  bool interface_registered_ = false;
  std::unique_ptr<TScriptTaskInterface> script_;
  bool connection_lost_ = false;  // the running script was aborted for it
  TServiceClient status_client_;  // hears of the status service's updates
  TServiceProvider provider_{this};
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
