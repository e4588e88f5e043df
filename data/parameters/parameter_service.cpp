/*
 * Builds a drive's parameter nodes into one tree, keeps them findable by two keys and passes their
 * requests through a single actor. LoadModule brings in units and visibility flags, then has
 * LoadTree make the nodes, which come and go in the indexes through EnterNode and RemoveNode.
 * UpdateVisibility derives flags from the boolean nodes and shows or hides the directory entries
 * accordingly. The tree owns the nodes; the indexes, the top directory list and the node to show
 * only point into it.
 */
#include "data/parameters/parameter_service.h"

#include <array>
#include <typeinfo>
#include <utility>

#include "comm/client/vesk_client.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "data/config/parameter_data_interface.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/types/directory_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/parameters/upid_markers.h"
#include "data/parameters/variable_lookup.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/service_job.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_record.h"
#include "script/tasks/script_task_interface.h"

namespace tav {

namespace {
constexpr int32_t kMaxVisibilityRounds = 20;
constexpr int64_t kMaxLevel = 255;
}  // namespace

TParameterService::TParameterService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  if (!VeskClient) throw Exception("TParameterService.Create: no Vesk client");
  root_ = std::make_unique<TRootDirParameter>(*this);
  TModelItem& item = root_->ModelItem();
  item.SetCaption(Caption());
  item.SetVisible(config.Exists("Visible") && config.GetBoolean("Visible"));
  device.ModelItem().AddChild(item);
  actor_ = VeskClient->AllocActor();
  actor_->SetName("Parameter Service Actor");
  provider_.OnUpdate = [this](TServiceProvider&) {
    DebugInfo("ProviderUpdateDone");
    change_set_ = 0;
  };
  provider_.OnExecuteJob = [](TServiceJob& job, bool& handled) {
    // A job with an unknown code counts as handled too; it only leaves a warning in the debug log.
    handled = true;
    if (job.Code != 0) DebugWarning("undefined job info tag in TParameterService.ProviderExecuteJob");
  };
  startup_client_.OnRequest = [this](TServiceClient& client) { StartupStep(client); };
  startup_client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
  startup_client_.Connect(provider_);
  status_client_.OnUpdate = [this](TServiceClient&) { StatusUpdate(); };
  reread_client_.OnRequest = [this](TServiceClient& client) { RereadStep(client); };
  reread_client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
  reread_client_.Connect(provider_);
}

TParameterService::~TParameterService() {
  // Unhooked so that the task can't call back into a service that is being taken apart.
  if (script_task_) script_task_->OnFinished = nullptr;
  // Emptied first, so that each node's end finds nothing to take out.
  upid_index_.Clear();
  device_upid_index_.Clear();
  // Freed here because root_ is declared before visibility_ and actor_: left to the members' own
  // end, the tree would outlive both.
  root_.reset();
  actor_->OnDone = nullptr;
  // An idle actor is handed back to its client; a busy one stays and ends with the members, its
  // handler already removed.
  if (!actor_->IsBusy()) actor_->Client().ReleaseActor(std::move(actor_));
}

void TParameterService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  Device().ModelItem().RemoveChild(root_->ModelItem());
  SetServiceStatus(ssStopped);
}

// Unlike ShutDown, this works in any status and leaves the root's item under the device's item.
void TParameterService::Kill() { SetServiceStatus(ssStopped); }

void TParameterService::SetCommandSet(std::unique_ptr<TParameterServiceCollection> command_set) {
  command_set_ = std::move(command_set);
}

// Without a command set the pattern is nullptr, which Send answers with false; the other three
// senders work alike.
bool TParameterService::SendRead(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->ReadPattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendWrite(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->WritePattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendStringRead(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->StringReadPattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendStringWrite(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->StringWritePattern() : nullptr, request,
              std::move(done));
}

bool TParameterService::Send(TCustomPattern* pattern, const std::string& request,
                             TParameter::TDone done) {
  // Returning here drops done uncalled, so the caller has to act on the false itself.
  if (!pattern) return false;
  // All nodes share this actor, and clearing it discards what the request before left there, so
  // the earlier answer must have been dealt with. The handler is set before Execute, so that no
  // answer can meet the one of an earlier request.
  actor_->Clear();
  actor_->OnDone = std::move(done);
  pattern->Put(*actor_, request);
  actor_->Execute();
  return true;
}

std::string TParameterService::AnswerData(TVeskActor& actor) const {
  if (!command_set_) return "";
  const std::array<TCustomPattern*, 4> patterns = {
      command_set_->ReadPattern(), command_set_->WritePattern(), command_set_->StringReadPattern(),
      command_set_->StringWritePattern()};
  // The command code in the actor picks the pattern that decodes the answer. Commands the
  // connection lacks are skipped, and a code that fits none gives an empty string.
  for (TCustomPattern* pattern : patterns) {
    if (pattern && pattern->CommandCode() == actor.GetCommandCode()) {
      return pattern->GetResponse(actor);
    }
  }
  return "";
}

void TParameterService::LoadModule(const std::string& tree_name, const TSLDictionary& module) {
  // Done first and outside the try, so the name is listed before the nodes are made and stays when
  // the load fails.
  AddTreeName(tree_name);
  try {
    // Units and flags are loaded before the tree, so that they exist when its nodes are made. An
    // Exception from either skips the tree altogether.
    if (unit_service_) unit_service_->LoadUnits(module);
    visibility_.LoadFlags(module);
    LoadTree(module);
  } catch (const Exception& error) {
    PostShowMessage(error.Message());
  }
  // Also after an error: the directories made so far are items of a configuration file.
  GatherTopDirectories();
}

void TParameterService::LoadTree(const TSLDictionary& definition) {
  if (!definition.Exists("ParameterArray")) return;
  if (!ParameterManager) throw Exception("TParameterService.LoadTree: no parameter manager");
  const auto& records = As<TSLArray>(definition.GetObjWithName("ParameterArray"));
  // The node added last, from which the place of the next record is found; records carry only
  // their level, so their order decides the parent.
  TParameter* insertion = root_.get();
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const auto& record = As<TSLRecord>(records.GetObjAtIndex(i));
    std::unique_ptr<TParameter> node =
        ParameterManager->GetParameterClass(record.GetTypeName())(*this, record);
    // The node is made and indexed; refused, it is taken out and freed on leaving.
    const int64_t level = record.GetInteger("Level");
    // A record may go one level deeper than the one before or climb back any number of levels.
    // After a node at level 3, a record of level 2 climbs past levels 3 and 2 and goes under the
    // node at level 1; after a node at level 2, a record of level 4 is refused, as 4 >= 2 + 2.
    if (level < 1 || level >= insertion->Level() + 2 || level > kMaxLevel) {
      throw Exception(Format("%s.LoadTree: can't insert parameter '%s' at level %s",
                             ClassNameOf(typeid(*this)), node->Caption(), std::to_string(level)));
    }
    while (insertion->Level() >= level) insertion = insertion->Parent();
    insertion = &insertion->AddChild(std::move(node));
  }
}

void TParameterService::IterateAll(const TParameter::TVisitor& visit) {
  root_->Iterate(false, visit);
}

void TParameterService::GatherTopDirectories() {
  // Built from empty each time, so the directories of modules loaded earlier appear once and not
  // again with every module.
  top_directories_.clear();
  for (const auto& [key, node] : upid_index_) {
    auto* directory = dynamic_cast<TDirectoryParameter*>(node);
    if (directory && directory->Level() == 1) top_directories_.push_back(directory);
  }
}

TParameter* TParameterService::GetParameter(int32_t upid) const {
  // Finds a node only under the decimal text of its number, so UPIDIndexKey has to give that same
  // text for it.
  return upid_index_.Find(std::to_string(upid));
}

TParameter* TParameterService::GetParameterByDeviceUPID(int32_t device_upid) const {
  return device_upid_index_.Find(std::to_string(device_upid));
}

// Passing the last hit as after continues a search. It doesn't wrap around: after the last node it
// returns nullptr, which as after starts from the first again. The root is never found, as it
// isn't in this index, and an empty text matches whichever node comes next.
TParameter* TParameterService::FindNextByCaption(const TParameter* after,
                                                 const std::string& text) const {
  const std::string wanted = UpperCase(text);
  auto entry = after ? device_upid_index_.After(std::to_string(after->DeviceUPID()))
                     : device_upid_index_.begin();
  for (; entry != device_upid_index_.end(); ++entry) {
    TParameter* node = entry->second;
    if (UpperCase(node->Caption()).find(wanted) != std::string::npos) return node;
  }
  return nullptr;
}

TDirectoryParameter* TParameterService::FindTopDirectory(const std::string& caption) const {
  // Of two directories with the same caption, the one earlier in the list is returned.
  for (TDirectoryParameter* directory : top_directories_) {
    if (directory->Caption() == caption) return directory;
  }
  return nullptr;
}

TDirectoryParameter& TParameterService::GetTopDirectory(int32_t index) const {
  if (index < 0 || index >= GetTopDirectoryCount()) {
    throw Exception(Format("%s.GetTopDirectory: index %d out of range",
                           ClassNameOf(typeid(*this)), index));
  }
  return *top_directories_[static_cast<size_t>(index)];
}

void TParameterService::UpdateVisibility() {
  visibility_.ClearAll();
  for (int32_t round = 1;; ++round) {
    // Kept for the comparison at the end of the round. A first round that changes no flag is also
    // the last; once it changes one, a second has to run, to bring that flag to the nodes already
    // walked past.
    visibility_.StoreValues();
    // Flags that keep changing each other would loop forever. Twenty full rounds may run; the
    // twenty-first raises before its walk.
    if (round > kMaxVisibilityRounds) {
      throw Exception("Visibility update needs to many recursions!");
    }
    // One walk: a node's visible flag may see a flag that a boolean before it set in this
    // round, but the last round changes no flag, so its visible flags are those of the flags.
    IterateAll([](TParameter& node, bool&) {
      const TVisibilityFlag* flag = node.VisibilityFlag();
      // A node without a flag counts as visible.
      if (flag && !flag->Value) {
        node.ClearFlag(pfVisible);
      } else {
        node.SetFlag(pfVisible);
      }
      // Without a valid value a boolean sets nothing, as false would not.
      if (node.IsValid()) node.SetVFlags();
    });
    visibility_.CalculateAll();
    if (visibility_.Unchanged()) break;
  }
  // Held to the end of the function, so that both calls below fall into one update. When the
  // rounds raise, this isn't reached: the directory entries stay as they were, though flags of
  // nodes may have changed.
  TModelUpdate update(Device().Manager().Model());
  ShowRootForGuest();
  UpdateDirectoryVisibility(*root_, ParameterUserMask(Device().GetUserLevel()));
}

// Sets the entries below directory but not its own, which is why the root is handled separately.
// It also descends into hidden directories, so each entry gets its own state whatever its parent's
// is.
void TParameterService::UpdateDirectoryVisibility(TParameter& directory, uint8_t mask) {
  directory.IterateChildren([this, mask](TParameter& child, bool&) {
    const TGenericDirParameter* subdirectory = child.AsDirectory();
    if (!subdirectory) return;
    // With mask 2, a Permission of 6 shares a bit (6 & 2 = 2) and one of 4 shares none. The shared
    // bit isn't enough: the node has to be relevant as well.
    subdirectory->ModelItem().SetVisible(child.IsRelevant() && (child.Permission() & mask) != 0);
    UpdateDirectoryVisibility(child, mask);
  });
}

void TParameterService::ResolveHelpTextUPIDs() {
  const TVariableLookup* variables =
      Device().HasService("VariableService")
          ? dynamic_cast<const TVariableLookup*>(&Device().GetService("VariableService"))
          : nullptr;
  // Parameters take precedence over variables with the same number. A node with property text X
  // and caption Speed gives "X (Speed)"; nullopt means that neither knows the number.
  const auto name_of = [this, variables](int32_t upid) -> std::optional<std::string> {
    if (const TParameter* node = GetParameter(upid)) {
      return node->GetPropertyText(2) + " (" + node->Caption() + ")";
    }
    if (variables) {
      if (const auto names = variables->FindVariableNames(upid)) {
        return names->UPIDText + " (" + names->Name + ")";
      }
    }
    return std::nullopt;
  };
  // The root is in this index too, so its help texts are resolved with the others.
  for (const auto& [key, node] : upid_index_) {
    TPropertyList& texts = node->Properties();
    for (int32_t j = 0; j < texts.GetInfoCount(); ++j) {
      const std::string language = texts.GetInfoLanguage(j);
      const std::string text = texts.GetInfoText(language);
      const std::string resolved = ReplaceUPIDMarkers(text, name_of);
      if (resolved != text) texts.SetInfoText(language, resolved);
    }
  }
}

std::string TParameterService::GetTreeName(int32_t index) const {
  if (index < 0 || index >= GetTreeNameCount()) return "";
  return tree_names_[static_cast<size_t>(index)];
}

const TDeviceUnit* TParameterService::GetUnit(int32_t uuid) const {
  return unit_service_ ? unit_service_->GetUnit(uuid) : nullptr;
}

void TParameterService::EnterNode(TParameter& node) {
  const std::string key = node.UPIDIndexKey();
  if (node.root_) {
    upid_index_.Add(key, node);
    return;
  }
  // Refused by either index, the node is in neither.
  const std::string device_key = std::to_string(node.device_upid_);
  upid_index_.Add(key, node);
  try {
    // If UPIDs 10 and 11 both carry DEVICE_UPID 500, the second passes the first index and is
    // refused here. Its UPID entry is taken back before the error goes on, so GetParameter(11)
    // doesn't return a node about to be freed.
    device_upid_index_.Add(device_key, node);
  } catch (const Exception&) {
    upid_index_.Remove(key, node);
    throw;
  }
}

void TParameterService::RemoveNode(TParameter& node) {
  // The node is passed along with its key, so that a node refused as a duplicate doesn't take out
  // the entry of the one that holds the key. During the service's end the indexes are already
  // empty here.
  upid_index_.Remove(node.UPIDIndexKey(), node);
  if (!node.root_) device_upid_index_.Remove(std::to_string(node.device_upid_), node);
  // Otherwise the parameter windows would later select a node that is gone.
  if (parameter_to_show_ == &node) parameter_to_show_ = nullptr;
}

}  // namespace tav
