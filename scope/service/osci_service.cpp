/*
 * Starts and stops the oscilloscope of one device, gives the turn to one setup at a time and sends
 * the requests to the drive. Startup has to be called again until the needed services run; for an
 * online device the task then takes over, stepped by state_ and woken by signal_. Setups wait in
 * clients_ with their request pending, and current_ is the one that has the turn; giving it back
 * wakes the task again. ShutDown, Kill and the destructor stop the task before they touch this
 * shared state.
 */
#include "scope/service/osci_service.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "comm/client/vesk_connection.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/server/vesk_result.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/module_service_base.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "scope/osci_manager.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_data_interface.h"
#include "scope/service/scope_service_collection.h"
#include "script/composites/sl_array.h"

namespace tav {

namespace {
constexpr int kServiceImage = 16;

// Copied because CopyModuleDefaults later writes into defaults_, which must not reach the
// manager's own settings.
TRef<TSLDictionary> CopyOfDefaults() {
  return OsciManager ? OsciManager->DefaultSettings().Copy() : TOsciManager::BuiltInDefaults();
}

// What the request of a state does, as its failure names it.
const char* OperationOf(TOsciState state) {
  // States that send no request break out to the neutral "answer" below, so the failure text still
  // reads as a sentence.
  switch (state) {
    case osPrepare:
      return "prepare a recording";
    case osReadVersion:
      return "read its version";
    case osReadDescription:
    case osReadDescriptionToStart:
      return "read its description";
    case osReadSources:
    case osReadSamples:
    case osReadTiming:
    case osReadTriggers:
    case osReadTrigMode:
      return "read its settings";
    case osReadStartStatus:
    case osReadEndStatus:
    case osPoll:
      return "read the state of its recording";
    case osWriteTiming:
    case osWriteSamples:
    case osWriteTrigMode:
    case osWriteTrigger:
    case osWriteChannel:
    case osWriteSource:
      return "write the settings of its recording";
    case osStart:
      return "start its recording";
    case osStop:
      return "stop its recording";
    case osReadTimeBase:
    case osReadBufferAddress:
    case osReadRingStart:
    case osReadTriggerPosition:
    case osReadValidCount:
    case osReadData:
      return "read its recording";
    case osIdle:
    case osCreateCommands:
    case osStarted:
      break;
  }
  return "answer";
}
}  // namespace

TOsciService::TOsciService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config),
      defaults_(CopyOfDefaults()),
      read_out_(CopyOfDefaults()),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      data_interface_(std::make_unique<TOsciDataInterface>(*this, kServiceImage)) {
  // These handlers capture this, so none of them may run once the service is gone.
  block_reader_.OnDone = [this](TBlockReader& reader) { BlockReader(reader); };
  listener_.OnMessage = [this](const std::string& telegram, uint32_t) { HandleEvent(telegram); };
  provider_.OnUpdate = [this](TServiceProvider&) { UpdateDone(); };
  task_.OnExecute = [this](TKxTask&) { RequestTask(); };
  model_item_->SetCaption(Caption());
  model_item_->SetState(msVisible, config.Exists("Visible") && config.GetBoolean("Visible"));
  model_item_->SetImageIndex(kServiceImage);
  if (OsciManager) model_item_->SetViewFactory(OsciManager->ItemsViews());
  device.ModelItem().AddChild(*model_item_);
}

TOsciService::~TOsciService() {
  // Stopped first, so that no step of the task meets a setup that is being removed.
  task_.Stop();
  while (GetClientCount() > 0) RemoveClient(0);
  model_item_->Release();
}

void TOsciService::Startup(bool& busy) {
  try {
    // One call does one stage: the first looks up the services and leaves ssStarting, and later
    // calls go on with StartStep.
    if (GetServiceStatus() == ssStopped) {
      FindServices();
    } else if (GetServiceStatus() == ssStarting) {
      StartStep(busy);
    }
  } catch (const std::exception& e) {
    DebugError(Format("couldn't start oscilloscope service: %s", e.what()));
    // StartStep may have set busy before it raised.
    busy = false;
    SetServiceStatus(ssError);
  }
}

void TOsciService::ShutDown(bool&) {
  // With the task stopped and the listener detached, no step or drive event can interfere with the
  // ending below.
  task_.Stop();
  listener_.Detach();
  // WithdrawRequests passes over the current setup, so its measurement is ended here on its own.
  if (current_) EndMeasurement(oscNoData);
  WithdrawRequests("");
  state_ = osIdle;
  // A service in error or not available keeps that status, and its entry stays in the model.
  if (GetServiceStatus() != ssStarted) return;
  if (model_item_->Parent()) model_item_->Parent()->RemoveChild(*model_item_);
  SetServiceStatus(ssStopped);
}

// Unlike ShutDown, neither ends the current measurement nor removes the entry, and sets ssStopped
// from whatever status there was.
void TOsciService::Kill() {
  task_.Stop();
  listener_.Detach();
  WithdrawRequests("");
  SetServiceStatus(ssStopped);
}

void TOsciService::FindServices() {
  // Gives null for a service the device lacks. A dynamic_cast of null is null again, so a missing
  // service and one of the wrong class both end in the test below.
  const auto service = [this](const char* name) {
    return Device().HasService(name) ? &Device().GetService(name) : nullptr;
  };
  vesk_service_ = service("VeskService");
  connection_ = dynamic_cast<TVeskConnection*>(vesk_service_);
  status_service_ = service("StatusService");
  variable_service_ = dynamic_cast<TVariableService*>(service("VariableService"));
  module_service_ = dynamic_cast<TModuleServiceBase*>(service("ModuleService"));
  unit_service_ = dynamic_cast<TUnitService*>(service("UnitService"));
  parameter_service_ = dynamic_cast<TParameterService*>(service("ParameterService"));
  if (!connection_ || !status_service_ || !variable_service_ || !module_service_ ||
      !unit_service_ || !parameter_service_) {
    DebugError("couldn't start oscilloscope service: a required service is missing");
    SetServiceStatus(ssError);
    return;
  }
  SetServiceStatus(ssStarting);
}

void TOsciService::StartStep(bool& busy) {
  // Returning here leaves ssStarting in place, so the next Startup tries again. The module service
  // comes first because it decides whether the oscilloscope is available at all.
  if (module_service_->GetServiceStatus() != ssStarted) return;
  if (!module_service_->IsServiceAvailable(Name())) {
    MakeUnavailable();
    return;
  }
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           vesk_service_, status_service_, variable_service_, parameter_service_, unit_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  // A stopped service can be started again, and the flag keeps the interface from being registered
  // twice.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
    interface_registered_ = true;
  }
  CopyModuleDefaults();
  // Without an online drive there is nothing to read: the default description is used and the
  // service counts as started at once.
  if (Device().DeviceType() != dtOnline) {
    description_ = TOsciDescription();
    SetServiceStatus(ssStarted);
    return;
  }
  busy = true;
  state_ = osCreateCommands;
  // A task that is already running only needs the signal.
  if (task_.State() == tsCreated || task_.State() == tsTerminated) task_.Start();
  signal_.SetSignal(true);
}

void TOsciService::MakeUnavailable() {
  state_ = osIdle;
  // Must be set before MeasurementRefusal is asked below: while the status is still ssStarting,
  // the refusal leaves out the service's own reason.
  SetServiceStatus(ssNotAvailable);
  model_item_->SetState(msVisible, false);
  WithdrawRequests(MeasurementRefusal());
}

// The module information names the number of samples and the variables of channels and
// triggers; a value goes only where the defaults have its key.
void TOsciService::CopyModuleDefaults() {
  const auto* modules = dynamic_cast<const TModuleService*>(module_service_);
  const TSLDictionary* information = modules ? modules->OsciSettings() : nullptr;
  // Without module information the defaults stay as they are.
  if (!information || !defaults_->Exists("GeneralSettings")) return;
  auto& general = As<TSLNamedCollection>(defaults_->GetObjWithName("GeneralSettings"));
  const auto copy = [information](const std::string& key, TSLNamedCollection& target,
                                  const char* target_key) {
    if (information->Exists(key) && target.Exists(target_key)) {
      // Copied, so that the defaults and the module information do not share an object.
      target.ReplaceObject(target_key, information->GetObjWithName(key)->CopyObject().Get());
    }
  };
  copy("NumberOfSampling", general, "NrOfSamples");
  const auto each = [&](const char* list, const char* prefix,
                        std::initializer_list<std::pair<const char*, const char*>> keys) {
    if (!general.Exists(list)) return;
    const auto& items = As<TSLArray>(general.GetObjWithName(list));
    for (int32_t n = 1; n <= items.GetCount(); ++n) {
      auto& item = As<TSLNamedCollection>(items.GetObjAtIndex(n - 1));
      for (const auto& [suffix, target] : keys) {
        // The keys count from 1 and the array from 0: for n = 2, "Ch_2_Var" goes to "VarName" of
        // the element at index 1.
        copy(prefix + std::to_string(n) + suffix, item, target);
      }
    }
  };
  each("Channels", "Ch_", {{"_Dir", "DirName"}, {"_Var", "VarName"}, {"_On", "ChannelOn"}});
  each("Triggers", "Trig_", {{"_Dir", "DirName"}, {"_Var", "VarName"}});
}

void TOsciService::ClientConnect(TOsciClient& client) {
  // Names must be unique among the setups, since an export finds its setup by name.
  if (IndexOfClient(client.Name) >= 0) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ClientConnect: already connected");
  }
  // A bare pointer that does not own the setup, which must therefore disconnect before it is
  // destroyed.
  clients_.push_back(&client);
}

void TOsciService::ClientDisconnect(TOsciClient& client) {
  // The turn is given back first, so current_ never points to a setup that has left the list. The
  // test is needed because ClientRelease raises for any other setup.
  if (current_ == &client) ClientRelease(client);
  std::erase(clients_, &client);
}

void TOsciService::WakeUp() {
  // Outside osIdle the signal is left alone; the request is not lost, as it stays pending and
  // ClientRelease signals when the turn is free.
  if (state_ == osIdle) signal_.SetSignal(true);
}

void TOsciService::ClientRelease(TOsciClient& client) {
  if (&client != current_) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ClientRelease: not current client");
  }
  client.ClearServed();
  current_ = nullptr;
  signal_.SetSignal(true);
}

// A request waits for a start under way; a service that failed, is not available or has no
// drive to record on would keep it waiting for ever.
std::string TOsciService::MeasurementRefusal() const {
  // Starting is no reason to refuse, but the connection is tested in either case. An empty result
  // means that the request may be made.
  std::string why = GetServiceStatus() == ssStarting ? "" : NotServingReason();
  if (why.empty() && !(connection_ && connection_->IsOnline())) why = "no drive is connected";
  if (why.empty()) return "";
  return Format("The oscilloscope of %s cannot record: %s.", Device().DescriptiveName(), why);
}

void TOsciService::WithdrawRequests(const std::string& reason) {
  bool untold = false;  // a setup without a window of its own
  // Abort and Report run inside this loop over clients_, so they must not connect or remove a
  // setup.
  for (TOsciClient* client : clients_) {
    if (client == current_ || !client->RequestPending) continue;
    client->Abort();
    if (reason.empty()) continue;
    if (client->Report) {
      client->Report(reason);
    } else {
      // Only noted here, so that several such setups lead to one message box: of three pending
      // setups with one Report among them, one is told directly and the other two share the box.
      untold = true;
    }
  }
  if (untold) PostShowMessage(reason);
}

void TOsciService::BeginMeasurement() {
  // What the previous run left behind is cleared before the signal, as the task may go on from
  // osPrepare once it is woken.
  stop_requested_ = false;
  sampling_started_ = false;
  deadline_armed_ = false;
  event_state_ = -1;
  state_ = osPrepare;
  signal_.SetSignal(true);
}

// Only sets flags. Clearing continuous_ as well keeps a further recording from following the
// stopped one.
void TOsciService::StopMeasurement() {
  stop_requested_ = true;
  continuous_ = false;
}

void TOsciService::EndContinuous() {
  continuous_ = false;
  // stop_requested_ is left alone, so the current recording still runs to its end and is read.
  end_requested_ = true;
}

// Called through the provider's OnUpdate; the marks gathered for that update are dropped for all
// setups together.
void TOsciService::UpdateDone() {
  change_flags_ = 0;
  for (TOsciClient* client : clients_) client->NewData = false;
}

void TOsciService::Send(const TCustomPattern& pattern, const std::string& request,
                        std::function<void(TVeskActor&)> done) {
  // Noted at sending, because state_ may have moved on by the time a failure is put into words by
  // DriveErrorText.
  operation_ = OperationOf(state_);
  // The one actor is reused, so a new request must wait until RequestInFlight is false, or Clear
  // would hit the one under way.
  actor_->Clear();
  actor_->OnDone = std::move(done);
  pattern.Put(*actor_, request);
  actor_->Execute();
}

const TScopeServiceCollection& TOsciService::Commands() const {
  if (!commands_) throw Exception(ClassNameOf(typeid(*this)) + ": no oscilloscope commands");
  return *commands_;
}

void TOsciService::SendRead(const std::string& request) {
  Send(Commands().Read(), request, [this](TVeskActor& actor) { HandleResponse(actor); });
}

void TOsciService::SendWrite(const std::string& request) {
  Send(Commands().Write(), request, [this](TVeskActor& actor) { OnWriteDone(actor); });
}

void TOsciService::SendControl(uint8_t sub_code) {
  // Built with an explicit length, so that a sub code of 0 is still sent as one byte.
  Send(Commands().Control(), std::string(1, static_cast<char>(sub_code)),
       [this](TVeskActor& actor) { OnWriteDone(actor); });
}

// For a request sent in osStart the text reads "The oscilloscope of <device> could not start its
// recording: <error>".
std::string TOsciService::DriveErrorText(uint8_t result) const {
  return Format("The oscilloscope of %s could not %s: %s", Device().DescriptiveName(), operation_,
                GetDeviceErrorText(result));
}

void TOsciService::Tell(const std::string& text) const {
  // Without a current setup, or with one that has no Report, the text goes to a message box.
  if (current_ && current_->Report) {
    current_->Report(text);
  } else {
    PostShowMessage(text);
  }
}

// Block reads run through their own reader, so both have to be idle.
bool TOsciService::RequestInFlight() const { return actor_->IsBusy() || block_reader_.IsBusy(); }

}  // namespace tav
