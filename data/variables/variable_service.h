#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/client/pooled_actor.h"
#include "data/variables/dir_item.h"
#include "data/visibility/visibility_controller.h"
#include "device/services/device_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"

namespace tav {

class TDeviceUnit;
class TModelItem;
class TModuleServiceBase;
class TParameterService;
class TUnitService;
class TVarItem;
class TVariableDataInterface;
class TVeskConnection;

// What changed since the last update procedure, as the service's listeners read it.
enum TVariableChange : uint8_t {
  vcRenamed = 0,   // a variable's name, address or bit
  vcAdded = 1,     // a variable
  vcDeleted = 2,   // a variable
  vcSections = 3,  // a section was added or deleted
};

// The device service "VariableService": the variables of one opened drive in sections, read and
// written in batches. A window marks variables inside an update bracket of the service; when the
// outermost bracket closes, the service takes its turn at its own provider and sends every
// marked variable in one request of its actor "Variable Service Actor". Its entry below the
// device's entry lists the sections' entries. GUI thread only.
class TVariableService : public TDeviceService {
 public:
  static constexpr char kUserDefinedName[] = "User Defined";

  // The entry is captioned with config "Caption" and shown when config "Visible" is true; the
  // masks come from the device's user level now. Takes its actor from the program's Vesk client.
  TVariableService(TDevice& device, TSLNamedCollection& config);
  // Frees the sections; the entry leaves the device's entry.
  ~TVariableService() override;

  // Needs the device's connection "VeskService", its "ModuleService", "UnitService" and
  // "ParameterService", else the start fails. Started once the module service says the drive
  // supports the service and all four run: with the data interface "Variables" registered at the
  // module service, the sections loaded (LoadVariables) and the "<UPID>" markers of the
  // variables' information texts resolved. Sections that cannot be loaded end the start in Error
  // with a debug error that names the record.
  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;
  // The drive may have restarted: no variable holds its value until read again; the listeners
  // hear of it.
  void ConnectionRecovered() override;

  // While a batch is on its way raises "TVariableService.BeginUpdate: previous update not
  // completed".
  void BeginUpdate();
  // Without a bracket raises "TVariableService.EndOfUpdate: missing previous BeginUpdate". The
  // outermost one makes a batch pending and asks for the service's turn. The batch goes in one
  // request, also an empty one, its variables in the order of their first marks: the drive takes
  // the records in turn, so a motion command's parameter bytes marked before its header word
  // are there when the header starts it. When the drive is not online at the service's turn,
  // the marks are dropped instead and those variables are not valid.
  void EndOfUpdate();

  // A name taken raises "TVariableService.CreateDir: variable section with name '<name>' allready
  // exists". The section's entry is shown when its Permission shares a bit with the visible mask.
  TDirItem& CreateDir(const std::string& name, const std::string& caption, TVarKind kind,
                      uint8_t permission);
  // Marks the section of that name deleted; nothing when there is none.
  void DeleteDir(const std::string& name);
  bool DirExists(const std::string& name) const { return FindDir(name) != nullptr; }
  // The first section of that name, letter case counting, or nullptr.
  TDirItem* FindDir(const std::string& name) const;
  int32_t GetDirCount() const { return static_cast<int32_t>(sections_.size()); }
  // An index outside raises "TVariableService.GetDirItem: index (<index>) out of bounds
  // (<count>)".
  TDirItem& GetDirItem(int32_t index) const;

  // The first variable over all sections whose key is key, or nullptr.
  TVarItem* FindVarItem(const std::string& key) const;
  // The first variable of a module section whose DeviceUPID is upid, or nullptr.
  TVarItem* FindVarItemByUPID(int32_t upid) const;
  // The next variable after after (from the first when nullptr), through the following sections
  // without wrapping, whose name contains text in any letter case; nullptr when there is none.
  TVarItem* FindNextVarItem(const TVarItem* after, const std::string& text) const;

  // The variable to show, which the variable windows show after an update of the provider;
  // cleared when it is freed.
  TVarItem* CurrentVariable() const { return current_variable_; }
  void SetCurrentVariable(TVarItem* variable) { current_variable_ = variable; }

  // In every information text of every variable, "<UPID>" and five decimal digits N become the
  // UPID text and caption in brackets of the parameter of UPID N (once the start found the
  // parameter service), else of the variable of key N; with neither only "<UPID>" goes. A marker
  // without five digits stays as it is, with a debug warning.
  void ResolveHelpTextUPIDs();

  // The section "User Defined" (Level 5), then for each module in order its visibility flags and
  // the sections and variables of its "VariableArray" (a module without one is skipped): a
  // directory record makes a module section named by its UPID and captioned by the path of
  // captions from the nearest section of a lower level, joined by ":"; a variable record adds a
  // variable of its type to the current section; an enumeration child joins the last
  // enumeration when it has the child's width. Other records are ignored. A record without "Caption", "UPID",
  // "Level" or "Permission" raises the dictionary's error.
  void LoadVariables();

  // The device unit of the UUID, nullptr without it or before the start found the unit service.
  const TDeviceUnit* GetUnit(int32_t uuid) const;

  void AddChange(TVariableChange change) { change_set_ |= static_cast<uint8_t>(1u << change); }
  bool HasChange(TVariableChange change) const { return (change_set_ >> change) & 1u; }
  bool TransferRunning() const { return transfer_running_; }
  bool TransferPending() const { return transfer_pending_; }
  void SetTransferPending() { transfer_pending_ = true; }
  // Counts the marks, so that a batch keeps their order.
  uint64_t NextMarkOrder() { return ++marks_; }
  uint8_t VisibleMask() const { return visible_mask_; }
  uint8_t WriteMask() const { return write_mask_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TServiceProvider& Provider() { return provider_; }
  TVisibilityController& Visibility() { return visibility_; }
  TVariableDataInterface& DataInterface() { return *data_interface_; }

 private:
  // A variable in the batch on its way and the number of records it put.
  struct TBatchEntry {
    TVarItem* item;
    int32_t records;
  };

  // The first start step: the services it needs, or Error.
  void FindServices();
  // The next start steps, until the services it needs are Started.
  void StartStep();
  // Job 1 deletes the section that the argument names, 2 adds a user's section of that name.
  void ExecuteJob(TServiceJob& job, bool& handled);
  // Tells the listeners, frees what was deleted and forgets the changes.
  void UpdateDone();
  // Its own client's turn: a pending batch goes out, and the turn ends after its answer.
  void TurnStep(TServiceClient& client);
  // Sends the marked variables of the pending sections; false when the batch could not be sent
  // and has ended.
  bool StartTransfer();
  // The answer to the whole batch.
  void TransferDone(TVeskActor& actor);
  void EndTransfer();
  // The marks of a batch that cannot go to the drive: those variables become not valid.
  void DropMarks();

  TServiceProvider provider_{this};
  TServiceClient client_;                            // takes the service's turn for a batch
  TServiceClient unit_client_;                       // at the unit service's provider while Started
  std::vector<std::unique_ptr<TDirItem>> sections_;  // in the order of the entries
  TModelItem* model_item_;                           // owned by the model tree
  TVisibilityController visibility_;
  TDeviceService* vesk_service_ = nullptr;
  TVeskConnection* connection_ = nullptr;  // the same service
  TModuleServiceBase* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TPooledActor actor_{"Variable Service Actor"};
  std::vector<TBatchEntry> batch_;  // in the order of their records
  uint8_t change_set_ = 0;
  uint64_t marks_ = 0;
  TVarItem* current_variable_ = nullptr;
  bool transfer_running_ = false;
  bool transfer_pending_ = false;
  bool answer_taken_ = false;  // the turn ends at its next step
  int32_t update_count_ = 0;
  uint8_t visible_mask_;
  uint8_t write_mask_;
  std::unique_ptr<TVariableDataInterface> data_interface_;  // before the provider goes
  bool interface_registered_ = false;
};

}  // namespace tav
