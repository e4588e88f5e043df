#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/client/vesk_actor.h"
#include "comm/patterns/parameter_service_collection.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_index.h"
#include "data/visibility/visibility_controller.h"
#include "device/services/device_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TCustomPattern;
class TDeviceUnit;
class TDirectoryParameter;
class TModuleService;
class TParameterDataInterface;
class TRootDirParameter;
class TScriptTaskInterface;
class TSLBlock;
class TSLDictionary;
class TStatusService;
class TUnitService;
class TVeskService;

// What changed since the provider's last update procedure, as the parameter windows read it.
enum TParameterChange : uint8_t {
  pcTreesLoaded = 0,
  pcValueChanged = 1,  // by a transfer or an offline write
  pcValuesTransferred = 2,  // a read batch ended, also one given up
};

// The device service "ParameterService": one drive's parameter tree under a root node, indexed
// by UPID and by DEVICE_UPID, with the visibility flags of its modules and the one actor
// "Parameter Service Actor" through which every node reads and writes its value. The root's
// item hangs under the device's item from the start, captioned with config "Caption" and shown
// when config "Visible" is true. GUI thread only.
class TParameterService : public TDeviceService {
 public:
  // Takes its actor from the program's Vesk client.
  TParameterService(TDevice& device, TSLNamedCollection& config);
  ~TParameterService() override;  // frees the whole tree

  using TDoneHandler = std::function<void()>;

  // What the open batch does.
  enum TBatchState : uint8_t { bsIdle = 0, bsUpdate = 1, bsModify = 2, bsSave = 3 };

  void Initialize() override;
  // The start sequence: once the device's "VeskService", "ModuleService", "UnitService" and
  // "StatusService" run, the service's own start-up client runs the init script, loads the
  // module service's trees and reads every value (Busy until it ends Started or in Error). A
  // missing service ends the start in Error with its name in the debug log.
  void Startup(bool& busy) override;
  // When Started: the root's item leaves the device's item; Stopped.
  void ShutDown(bool& busy) override;
  void Kill() override;
  // The drive may have restarted: no node holds its value any more. The windows are told, and the
  // service's own client reads every node again that held a value, in one batch after the
  // clients already waiting.
  void ConnectionRecovered() override;

  // The batches of the client that holds the provider's turn: Prepare, queue nodes, wait
  // without time-out, Execute; the end notifies the client, or continues it when nothing was
  // transferred or the batch was given up. A client that is not served raises "%s.%s: caller
  // isn't the current client", a call in another batch state "%s.%s: not allowed in current
  // state". Nodes whose DEVICE_UPID has no value on the drive, and nodes that send nothing, are
  // passed over. Offline and archive batches take the defaults (reads) and the pending values
  // (writes) without the drive; after a lost connection a batch is given up, as is a batch begun
  // with the drive when the device goes offline. A node of a read batch that gets no value is
  // not valid afterwards.
  void PrepareUpdate(TServiceClient& client);
  // Queues a node that is neither valid nor queued already.
  void ParameterUpdate(TParameter& node, TServiceClient& client);
  void ExecuteUpdate(TServiceClient& client);
  // Empties the batch; its nodes may be queued again.
  void DiscardUpdate(TServiceClient& client);
  void PrepareModify(TServiceClient& client);
  // Queues a node that is not queued already. On a drive whose firmware runs, a batch that
  // writes a node that is not live asks once whether to stop the firmware first.
  void ParameterModify(TParameter& node, TServiceClient& client);
  void ExecuteModify(TServiceClient& client);
  void DiscardModify(TServiceClient& client);
  // A save sends nothing: it ends at once.
  void PrepareSave(TServiceClient& client);
  void ExecuteSave(TServiceClient& client);
  void ParameterInvalidate(TParameter& node, TServiceClient& client);
  TBatchState BatchState() const { return batch_state_; }

  // A node of a batch that was not transferred, and why: the drive answered with an error or not
  // at all, the node sends no request of the batch's kind, it raised, the connection was lost or
  // the firmware was left running. Kept from the batch's Execute until the next one's.
  struct TTransferFailure {
    int32_t Upid;
    std::string Reason;
  };
  const std::vector<TTransferFailure>& Failures() const { return failures_; }

  // Loads every module of the module service, in its order, in one update of the model tree,
  // lets every node know the trees are loaded and runs the script queue; done follows its end.
  void LoadTrees(TDoneHandler done);
  // Reads every node in one batch, telling the login window of each tree and of every sixteen
  // further parameters.
  void LoadPreloadParameters();
  // Queues the script that connects the script classes "ParameterService" and "UnitService" to
  // the device, and runs the queue.
  void RunInitScript(TDoneHandler done);
  // Runs the queued script blocks one after the other, empties the queue and calls done (at
  // once for an empty queue). A script that fails is logged and the next one runs.
  void RunScriptQueue(TDoneHandler done);
  void QueueScript(TSLBlock& block);
  // UpdateVisibility, then the script queue.
  void RunParameterScripts(TDoneHandler done);

  // What the start sequence hands over: the device's unit service, whose units the integer nodes
  // made afterwards use, and the commands of the drive's connection.
  void SetUnitService(TUnitService* unit_service) { unit_service_ = unit_service; }
  void SetCommandSet(std::unique_ptr<TParameterServiceCollection> command_set);

  // The senders of the nodes: each empties the actor, puts request (at most 255 bytes) in through
  // its command, executes it and calls done when the answer is in. False, sending nothing, when
  // the drive's connection has no such command.
  bool SendRead(const std::string& request, TParameter::TDone done);         // 0x88
  bool SendWrite(const std::string& request, TParameter::TDone done);        // 0x89
  bool SendStringRead(const std::string& request, TParameter::TDone done);   // 0x15
  bool SendStringWrite(const std::string& request, TParameter::TDone done);  // 0x16
  // The data after the status in the answer of the actor's current record.
  std::string AnswerData(TVeskActor& actor) const;

  // Loads one module's tree under the root: its tree name joins the list, its units go to the
  // unit service and its visibility flags to the controller, then its "ParameterArray" (none
  // without it) becomes nodes, each record one level below its predecessor at the most. An error
  // is shown in one message box with its text; the nodes made before it stay, the rest of the
  // module is skipped. The top directories are gathered anew in any case.
  void LoadModule(const std::string& tree_name, const TSLDictionary& module);
  // Every node but the root, parents before children.
  void IterateAll(const TParameter::TVisitor& visit);

  // The node, or nullptr.
  TParameter* GetParameter(int32_t upid) const;
  TParameter* GetParameterByDeviceUPID(int32_t device_upid) const;
  // The first node after after (from the first when nullptr), in the order of the decimal texts
  // of the DEVICE_UPIDs ("1000" before "2"), whose caption holds text in any letter case.
  TParameter* FindNextByCaption(const TParameter* after, const std::string& text) const;
  // The directories of level 1, in the order of the decimal texts of their UPIDs; each is one
  // item of a configuration file.
  TDirectoryParameter* FindTopDirectory(const std::string& caption) const;  // exact caption
  int32_t GetTopDirectoryCount() const { return static_cast<int32_t>(top_directories_.size()); }
  TDirectoryParameter& GetTopDirectory(int32_t index) const;

  // Brings the visibility flags and the nodes' visible flag in step with the boolean nodes, in
  // rounds until no flag changes (a node without valid value counts as false; more than 20
  // rounds raise "Visibility update needs to many recursions!"), then, in one update of the
  // model tree, shows the entries of the directories that the user level may read. At level
  // GUEST the root's entry shows only while parameter 3274 is true.
  void UpdateVisibility();
  // Shows the entry of each directory below directory exactly when its Permission and mask
  // have a bit in common.
  void UpdateDirectoryVisibility(TParameter& directory, uint8_t mask);
  // In every help text, "<UPID>" and five digits become the UPID text and caption of the
  // parameter of that UPID, else those of the device's variable of that key, else the digits
  // alone; five characters that are no integer raise, the texts before keep their changes.
  void ResolveHelpTextUPIDs();

  // The module being loaded; its nodes get its index.
  void AddTreeName(const std::string& tree_name) { tree_names_.push_back(tree_name); }
  int32_t GetTreeNameCount() const { return static_cast<int32_t>(tree_names_.size()); }
  // Empty for an index outside.
  std::string GetTreeName(int32_t index) const;

  // The unit of the UUID, or nullptr without one or without unit service.
  const TDeviceUnit* GetUnit(int32_t uuid) const;

  // Kept until the provider's update procedure ends, for the clients it calls.
  void AddChange(TParameterChange change) { change_set_ |= static_cast<uint8_t>(1u << change); }
  bool HasChange(TParameterChange change) const { return (change_set_ >> change) & 1u; }
  // The node that the parameter windows select when they next rebuild their lists, until one
  // of them shows it; nullptr for none.
  TParameter* ParameterToShow() const { return parameter_to_show_; }
  void SetParameterToShow(TParameter* node) { parameter_to_show_ = node; }

  TRootDirParameter& Root() const { return *root_; }
  TVisibilityController& Visibility() { return visibility_; }
  TServiceProvider& Provider() { return provider_; }
  TVeskActor& Actor() const { return *actor_; }
  const TParameterServiceCollection* CommandSet() const { return command_set_.get(); }
  bool Online() const { return online_; }
  // The device works with a drive, online or with its connection lost, rather than with a
  // configuration that has none.
  bool HasDrive() const;
  // Raises "the connection to the drive is lost" while it is: no value held is the drive's then.
  void CheckNotLost() const;
  TServiceClient& StartupClient() { return startup_client_; }

 private:
  friend class TParameter;

  // Enters the node under its UPID and, unless it is the root, its DEVICE_UPID; a key taken
  // already raises the duplicate error and enters the node in neither index.
  void EnterNode(TParameter& node);
  // Takes out the node's own entries.
  void RemoveNode(TParameter& node);
  bool Send(TCustomPattern* pattern, const std::string& request, TParameter::TDone done);
  // Makes a node of each record of the definition's "ParameterArray".
  void LoadTree(const TSLDictionary& definition);
  void GatherTopDirectories();
  // At level GUEST, where the tree has parameter 3274, the root's entry shows while it is true.
  void ShowRootForGuest();

  // The start sequence.
  void FindServices();
  void BeginStartSequence(bool& busy);
  void StartupStep(TServiceClient& client);
  // The turn of the client that reads the values again after the drive came back.
  void RereadStep(TServiceClient& client);
  // The start-up read given up (the drive lacks a parameter, or does not give it): the batch and
  // the start-up client's turn end, and the service fails for reason.
  void FailStart(const std::string& reason);
  void RunNextScript();

  // The batches.
  void CheckClient(const TServiceClient& client, const char* operation) const;
  void CheckState(TBatchState state, const char* operation) const;
  void OpenBatch(TServiceClient& client, TBatchState state, const char* operation);
  void Execute(TServiceClient& client, TBatchState state, const char* operation);
  void Discard(TServiceClient& client, TBatchState state, const char* operation);
  void TransferNext();
  // Sends the node's request; false when it sends none.
  bool SendNode(TParameter& node);
  void TransferDone(TVeskActor& actor);
  // A node that was transferred: pending flag cleared, its change counted.
  void NodeTransferred(TParameter& node);
  void TransferOffline();
  // True when the question was asked: the transfer goes on after the stop, or not at all.
  bool AskStopBeforeWrite();
  void StatusUpdate();
  void ShowProgress(const TParameter& node);
  // The end of a batch that transferred: the scripts when asked, the client notified, idle, and
  // an update round of the provider when a value changed.
  void FinishBatch(bool run_scripts);
  // The end of a batch without transfer: the client continued, idle.
  void AbandonBatch();
  void ClearBatch();
  void ContinueClient();
  // Logs what a node raised, with its UPID.
  void LogNodeError(const TParameter& node, const std::exception& error) const;
  // Counts the nodes of the batch not yet transferred that have a value on the drive among the
  // failures.
  void FailBatch(const std::string& reason);

  std::unique_ptr<TParameterServiceCollection> command_set_;
  TParameterIndex upid_index_;
  TParameterIndex device_upid_index_;
  std::unique_ptr<TRootDirParameter> root_;
  std::vector<std::string> tree_names_;
  std::vector<TDirectoryParameter*> top_directories_;
  bool online_ = false;
  TServiceProvider provider_{this};
  TVisibilityController visibility_;
  TUnitService* unit_service_ = nullptr;
  std::unique_ptr<TVeskActor> actor_;

  TVeskService* vesk_service_ = nullptr;
  TModuleService* module_service_ = nullptr;
  // "Parameters", registered with the module service when the service first starts.
  std::unique_ptr<TParameterDataInterface> data_interface_;
  TStatusService* status_service_ = nullptr;
  TServiceClient startup_client_;
  TServiceClient status_client_;
  TServiceClient reread_client_;  // reads the values again once the drive is back
  bool reread_requested_ = false;  // from its request to the end of its turn
  bool reread_wanted_ = false;     // the drive came back since its last batch began
  uint8_t startup_step_ = 0;
  bool start_pending_ = false;

  TBatchState batch_state_ = bsIdle;
  uint8_t change_set_ = 0;
  TParameter* parameter_to_show_ = nullptr;
  bool stop_requested_ = false;
  std::vector<TParameter*> batch_;  // in queue order
  std::vector<TTransferFailure> failures_;
  size_t transfer_index_ = 0;
  int32_t retry_count_ = 0;
  bool batch_with_drive_ = false;  // the batch began on a drive, online or lost
  std::string shown_tree_name_;
  int32_t dot_count_ = 0;

  std::unique_ptr<TScriptTaskInterface> script_task_;
  std::vector<TRef<TSLBlock>> script_queue_;
  size_t script_position_ = 0;
  TDoneHandler script_done_;
};

// "UPID <upid> is not <what>: <reason>" for each failure, joined by "; ", and "UPIDs <upid>,
// <upid> are not <what>: <reason>" for failures in a row that share their reason: the first ten
// UPIDs and how many more there are; empty for none.
std::string TransferFailureText(const std::vector<TParameterService::TTransferFailure>& failures,
                                const char* what);

}  // namespace tav
