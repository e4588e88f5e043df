#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/client/vesk_actor.h"
#include "comm/patterns/parameter_service_collection.h"
#include "data/parameters/parameter.h"
#include "data/visibility/visibility_controller.h"
#include "device/services/device_service.h"
#include "device/services/service_provider.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TCustomPattern;
class TDeviceUnit;
class TRootDirParameter;
class TUnitService;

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

  void Initialize() override;
  // The start sequence, which loads the trees and reads every value, is not the service's yet:
  // it stays Stopped.
  void Startup(bool& busy) override;
  // When Started: the root's item leaves the device's item; Stopped.
  void ShutDown(bool& busy) override;
  void Kill() override;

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

  // The node, or nullptr.
  TParameter* GetParameter(int32_t upid) const;
  TParameter* GetParameterByDeviceUPID(int32_t device_upid) const;

  // The module being loaded; its nodes get its index.
  void AddTreeName(const std::string& tree_name) { tree_names_.push_back(tree_name); }
  int32_t GetTreeNameCount() const { return static_cast<int32_t>(tree_names_.size()); }
  // Empty for an index outside.
  std::string GetTreeName(int32_t index) const;

  // The unit of the UUID, or nullptr without one or without unit service.
  const TDeviceUnit* GetUnit(int32_t uuid) const;

  TRootDirParameter& Root() const { return *root_; }
  TVisibilityController& Visibility() { return visibility_; }
  TServiceProvider& Provider() { return provider_; }
  TVeskActor& Actor() const { return *actor_; }
  const TParameterServiceCollection* CommandSet() const { return command_set_.get(); }
  bool Online() const { return online_; }

 private:
  friend class TParameter;

  // Enters the node under its UPID and, unless it is the root, its DEVICE_UPID; a key taken
  // already raises the duplicate error and enters the node in neither index.
  void EnterNode(TParameter& node);
  // Takes out the node's own entries.
  void RemoveNode(TParameter& node);
  bool Send(TCustomPattern* pattern, const std::string& request, TParameter::TDone done);

  std::unique_ptr<TParameterServiceCollection> command_set_;
  TNameIndex<TParameter*> upid_index_;
  TNameIndex<TParameter*> device_upid_index_;
  std::unique_ptr<TRootDirParameter> root_;
  std::vector<std::string> tree_names_;
  bool online_ = false;
  TServiceProvider provider_{this};
  TVisibilityController visibility_;
  TUnitService* unit_service_ = nullptr;
  std::unique_ptr<TVeskActor> actor_;
};

}  // namespace tav
