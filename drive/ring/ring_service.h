#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/client/pooled_actor.h"
#include "device/services/peer_started_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "drive/ring/ring_fields.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TApplicationViewFactory;
class TCustomPattern;
class TDataInterface;
class TExecuteControl;
class TModelItem;
class TModuleServiceBase;
class TParameterService;
class TSLArray;
class TSLDictionary;
class TScriptTaskInterface;
class TUnitService;
class TVariableService;
class TVeskConnection;

// What the ring services' windows read of a change.
enum TRingChange : uint8_t {
  rcEntries = 1,         // the entry list
  rcControllerTime = 2,  // the drive's clock
};

// What tells the two ring services apart for the mechanism they share.
struct TRingServiceIdentity {
  TRingKind Ring;
  const char* ActorName;
  const char* TaskName;
  int32_t TaskPriority;
  int32_t ImageIndex;  // of the service's entry
};

// How long the ring task sleeps while it has nothing to do.
struct TRingServiceTimes {
  int32_t IdleWait = 1000;  // ms
};

// The one mechanism by which the errors and the messages service read their ring of the
// drive's memory. Its task sends the ring command 04h once with sub-codes 01h (ring kind and
// entry size) and 02h (address and size) at start; a read is 03h (where the drive writes next and
// how many entries it holds), the reader script "archive://Archives\Messages\MsgReader.sct",
// which returns the entries oldest first in "MsgArray", and 03h again, which tells how many of
// the oldest the drive overwrote meanwhile. While a client is connected to an online device the
// task reads the drive's clock (variables 6080 hours, 6081 milliseconds) once a cycle. The
// clients hear of every read and clock reading through the provider's update procedure, with
// ChangeFlags telling what changed. GUI thread only.
class TRingService : public TPeerStartedService {
 public:
  enum TTaskState : uint8_t {
    tsIdle = 0,
    tsRingInfo = 1,      // 01h
    tsRingAddress = 2,   // 02h
    tsRingPointer = 3,   // 03h before the read
    tsReader = 4,        // the reader script
    tsPointerAfter = 5,  // 03h after the read
    tsClock = 6,         // the clock read requested
    tsClockRead = 7,     // the variable service reads the clock
  };

  ~TRingService() override;

  void ShutDown(bool& busy) override;
  void Kill() override;

  // Online only: a read now, or one more once the read in progress ends; while the connection to
  // the drive is lost it fails at once. Why a read failed goes to report (the warnings of the
  // window that asked), else to a message box of the program.
  void ReadRing(std::function<void(const std::string& text)> report = {});
  // While idle: the list empties and the clients hear of it.
  void ClearRing();

  const TRingFields& Ring() const { return ring_; }
  uint8_t RingInfoByte() const { return ring_.RingInfoByte; }
  uint8_t ChangeFlags() const { return change_flags_; }
  const std::string& ControllerTime() const { return controller_time_; }
  TTaskState TaskState() const { return task_state_; }
  bool ReadPending() const { return read_pending_; }
  TServiceProvider& Provider() { return provider_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TRingServiceTimes& Times() { return times_; }
  bool DeviceOnline() const;

  // Online only: a read for the export that waits on this service; its end continues the
  // control. A read that failed leaves its reason, so that the export does not save the old
  // list as if it had been read.
  void ReadRingForExport(TExecuteControl& control);
  const std::string& ExportReadFailure() const { return export_read_failure_; }

  // Takes the entries of "MsgArray" from skip on, newest first.
  virtual void DecodeArray(const TSLArray& entries, int32_t skip) = 0;
  // The configuration-file item of the list.
  virtual TDataInterface& DataInterface() = 0;

 protected:
  TRingService(TDevice& device, TSLNamedCollection& config, const TRingServiceIdentity& identity,
               TApplicationViewFactory* views);

  // The services both rings need, in the order they are looked for.
  enum TRingPeer : uint8_t { rpParameters, rpModules, rpUnits, rpVariables, rpVesk };
  // What the debug log says when the service cannot start without that one.
  virtual std::string MissingServiceText(TRingPeer missing) const = 0;
  // Adds the sources of one "MessageSources" array.
  virtual void AddSources(const TSLArray& sources) = 0;
  virtual void ClearEntries() = 0;

  // "<UPID>" and five digits become the UPID text of the parameter of that UPID, else of the
  // variable of that key, and its name in brackets; with neither only the tag goes.
  std::string ExpandUpidRefs(const std::string& text) const;
  void ExpandUpidRefs(TPropertyList& list) const;
  // Runs change inside an update bracket of the provider; the clients hear of the entries
  // changed even when it raises.
  void ChangeEntries(const std::function<void()>& change);

  TVeskConnection* connection_ = nullptr;
  TModuleServiceBase* module_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TVariableService* variable_service_ = nullptr;

 private:
  // The services it needs, found by name, or false after reporting the first one missing.
  bool FindServices() override;
  void BeginEntriesUpdate();
  void EndEntriesUpdate();
  void StartStep(bool& busy) override;
  void Step();
  void SendRingRequest(uint8_t sub_code);
  void StartReader();
  void ActorDone();
  void EvaluateReply();
  // The end of a read or a clock reading that failed: the list as it is, the clients told.
  void Failed(const std::string& what);
  // Why the read failed, to a waiting export, else to the requester.
  void TellReadFailure(const std::string& what);
  void ReaderScriptDone();
  void RequestControllerTime(TServiceClient& client);
  void ControllerTimeRead();
  // The ring is read: the clients told, a waiting export continued.
  void EndRead();
  void SetControllerTime(const std::string& time);

  TRingKind ring_kind_;
  TRingFields ring_;
  bool has_ring_ = false;  // 01h and 02h answered
  uint8_t change_flags_ = 0;
  std::string controller_time_;
  TTaskState task_state_ = tsIdle;
  bool read_pending_ = false;
  bool group_open_ = false;  // the read's update bracket
  bool clock_group_open_ = false;
  TModelItem* model_item_;  // owned by the model tree
  TRingServiceTimes times_;
  std::unique_ptr<TCustomPattern> command_;
  std::unique_ptr<TScriptTaskInterface> reader_;
  TRef<TSLDictionary> reader_result_;
  TExecuteControl* waiting_export_ = nullptr;
  std::string export_read_failure_;
  std::function<void(const std::string& text)> read_report_;
  bool interface_registered_ = false;
  TServiceClient variable_client_;
  TServiceProvider provider_{this};
  TPooledActor actor_;
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
