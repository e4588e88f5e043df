// Fuzz target: any bytes as a drive's oscilloscope, or as a stored recording. The first byte
// modulo 2 picks what reads the rest:
// 0. an online drive's oscilloscope service, which starts (reading the drive's description and
//    setup) and then measures with its first setup, channel 1 on the ramp, channel 2 on the
//    square, of 2 + (second byte modulo 31) samples. Each request it sends (a read sub-code, a
//    write, a control, a block read of samples) is answered by the next piece of the rest: a
//    kind byte, a length byte and that many bytes. Kind FFh makes the bytes a message 135 of the
//    drive before the answer comes from the next piece; another kind of 80h or more is the
//    server's result for the request; any other answers with the request's code and the bytes
//    (the drive's status and the answer's data). When the pieces run out the requests stay
//    unanswered.
// 1. the rest as the script text of a recording dictionary, made a setup of an offline drive
//    (CreateClient) and loaded into its first setup (LoadFromStorage), whose CSV and recording
//    dictionary are then written.
// Every failure must be a program exception or a message box, no run may go on for ever, and
// every setup's channel data hold 1 to 65535 values and as many as the drive has channels.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/module_service_base.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/text/format.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "script/composites/sl_held_value.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/stepping.h"
#include "tests/fuzz/try.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The services of both profiles, "Online" and "Offline".
const char kServices[] = R"(
  [D /Name 'ModuleService' /Profile 'Services\Modules']
  [D /Name 'VeskService' /Profile 'Services\Vesk']
  [D /Name 'StatusService' /Profile 'Services\Status']
  [D /Name 'UnitService' /Profile 'Services\Units']
  [D /Name 'ParameterService' /Profile 'Services\Parameters']
  [D /Name 'VariableService' /Profile 'Services\Variables']
  [D /Name 'OsciService' /Profile 'Services\Scope'])";

std::string Settings() {
  const auto profile = [](const std::string& type) {
    return "/" + type + " [D /DeviceType '" + type + "' /Services [A " + kServices + "]]";
  };
  return "[D /Devices [D /Profiles [D " + profile("Online") + profile("Offline") + "]]" +
         R"(/Services [D
    /Modules [D /Name 'FuzzModules'] /Vesk [D /Name 'FuzzConnection']
    /Status [D /Name 'FuzzStatus'] /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService'] /Variables [D /Name 'VariableService']
    /Scope [D /Name 'OsciService']]])";
}

// The drive's module: the section "9000" with a ramp and a square, a unit of scale 0.5.
const char kModule[] = R"(
[D /Units [A [D /UUID 2 /UnitName 'Half' /SICaption 'h' /SIOffset 1.0 /SIScale 0.5
    /MetricCaption 'h' /MetricOffset 1.0 /MetricScale 0.5 /ImperialCaption 'h'
    /ImperialOffset 1.0 /ImperialScale 0.5]]
  /VariableArray [A
    [R [D:DIRECTORY /Caption '' /UPID 0 /Level 0 /Permission 0] [A 'Scope' 9000 1 127]]
    [R [D:UINT16 /Caption '' /UPID 0 /DEVICE_UPID 0 /Level 0 /Permission 0 /UUID 0
        /DisplayMode ''] [A 'Ramp' 9001 4660 9 127 0 'DEC']]
    [R [D:SINT32 /Caption '' /UPID 0 /DEVICE_UPID 0 /Level 0 /Permission 0 /UUID 0
        /DisplayMode ''] [A 'Square' 9003 4662 9 127 2 'DEC']]]]
)";

const char kUnits[] = R"(
[D /BaseUnitsArr [A [D /Name 'Time' /Caption 'Time' /DisplayUnits [A
  [D /Name 'ns' /Offset 0.0 /Scale 1.0E-9 /UnitSystem 'SI']
  [D /Name 's' /Offset 0.0 /Scale 1.0 /UnitSystem 'SI']]]]]
)";

TRef<TSLDictionary> Decoded(const std::string& text) {
  const TRef<TSLObject> decoded = CurrentStorageManager().StringToObject(text);
  return TRef<TSLDictionary>(&As<TSLDictionary>(decoded.Get()));
}

// The services the oscilloscope needs that start at once.
class TFuzzStatus : public TDeviceService {
 public:
  using TDeviceService::TDeviceService;
  void Startup(bool&) override { SetServiceStatus(ssStarted); }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
};

class TFuzzModules : public TModuleServiceBase {
 public:
  TFuzzModules(TDevice& device, TSLNamedCollection& config)
      : TModuleServiceBase(device, config), module_(Decoded(kModule)) {}
  void Startup(bool&) override { SetServiceStatus(ssStarted); }
  void ShutDown(bool&) override { SetServiceStatus(ssStopped); }
  void Kill() override { SetServiceStatus(ssStopped); }
  bool IsServiceAvailable(const std::string&) const override { return true; }
  int32_t GetModuleCount() const override { return 1; }
  const TSLDictionary* GetModuleDefinition(int32_t) const override { return module_.Get(); }

 private:
  TRef<TSLDictionary> module_;
};

// An online connection of protocol version 32h whose telegrams the fuzzer answers.
class TFuzzConnection : public TFuzzStatus, public test::FakeVeskConnection {
 public:
  using TFuzzStatus::TFuzzStatus;

 protected:
  bool DoGetServiceVar(const std::string& name, std::string& value) const override {
    if (!SameText(name, "VeskVersion")) return false;
    value = "50";
    return true;
  }
};

// The process-wide rest, made once: the message pools, the request node of the server, the
// main scheduler, the Vesk client, the storage manager on a folder of its own, the managers and
// the device manager.
struct TStage {
  TStage() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    requests.LogOn(0);
    commands.LogOn(0);
    MainScheduler = &scheduler;
    RegisterVeskPatterns(client);
    VeskClient = &client;
    std::filesystem::create_directories(folder);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    CreateStorageManager(ProgramPath(folder.string() + "/"));
    units.AddBaseUnits(*Decoded(kUnits));
    UnitManager = &units;
    RegisterVariableClasses(variables);
    VariableManager = &variables;
    RegisterParameterClasses(parameters);
    ParameterManager = &parameters;
    const TRef<TSLDictionary> source = Decoded(Settings());
    for (int32_t i = 0; i < source->GetCount(); ++i) {
      settings.Root().AddObject(source->NameAt(i), source->GetObjAtIndex(i));
    }
    manager = std::make_unique<TDeviceManager>(settings);
    manager->RegisterDeviceService("FuzzModules", ServiceClassOf<TFuzzModules>());
    manager->RegisterDeviceService("FuzzConnection", ServiceClassOf<TFuzzConnection>());
    manager->RegisterDeviceService("FuzzStatus", ServiceClassOf<TFuzzStatus>());
    manager->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    manager->RegisterDeviceService("OsciService", ServiceClassOf<TOsciService>());
    SetMessageDlgHandler(
        [](const std::string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) { return mrOk; });
  }
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("scope_answer_fuzz_" + std::to_string(getpid()));
  }

  TKxQueue requests;  // the first plain nodes: the request and the command node
  TKxQueue commands;
  TKxScheduler scheduler;
  TVeskClient client;
  std::filesystem::path folder = Folder();
  TUnitManager units;
  TVariableManager variables;
  TParameterManager parameters;
  TProgramRegistry settings;
  std::unique_ptr<TDeviceManager> manager;
};

TStage& Stage() { return fuzz::NeverFreed<TStage>(); }

void RunReady() { fuzz::RunReady(Stage().scheduler, 5000); }

// A device of the profile with its services, started as far as its start goes by itself.
TDevice& OpenDevice(const std::string& profile) {
  TDevice& device = Stage().manager->CreateDevice("BOX1", profile);
  device.SetDeviceVar("UserName", "GUEST");
  Stage().manager->Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
  device.StartupServices([](TDevice&) {});
  RunReady();
  return device;
}

// The service's setups hold channel data as the drive has channels, each of 1 to 65535 values.
void CheckSetups(const TOsciService& service) {
  for (int32_t i = 0; i < service.GetClientCount(); ++i) {
    const TOsciClient& client = service.GetClient(i);
    Check(client.GetChanDataCount() == service.GetChanCount());
    for (int32_t c = 0; c < client.GetChanDataCount(); ++c) {
      const int32_t values = client.GetChanData(c).GetNumberOfValues();
      Check(values >= 1 && values <= 65535);
    }
  }
}

// Answers the requests that came with the pieces of the input, while there are any.
class TDrivePlay {
 public:
  TDrivePlay(fuzz::FuzzInput& input, test::FakeVeskConnection& connection)
      : input_(input), connection_(connection) {}

  // Answers what came; false once the pieces have run out.
  bool AnswerRequests() {
    bool answered = false;
    while (TKxMessage* request = Stage().requests.GetMessage()) {
      std::string reply;
      std::istringstream lines(request->GetText());
      for (std::string line; std::getline(lines, line, '\r');) {
        if (!Answer(line, reply)) {
          KxReleaseMessage(request);
          return false;
        }
      }
      TKxMessage* message = KxGetMessage();
      message->SetReplyTo(*request);
      message->SetText(reply);
      KxReleaseMessage(request);
      Stage().requests.SendMessage(message);
      answered = true;
    }
    return answered;
  }

 private:
  // The reply line to a request line: its pattern id, the result and the reply telegram.
  bool Answer(const std::string& line, std::string& reply) {
    std::uint8_t kind = 0;
    std::string bytes;
    do {
      if (input_.Empty()) return false;
      kind = input_.Byte();
      bytes = input_.Bytes(input_.Byte());
      if (kind == 0xFF) connection_.listeners.Notify("\x87" + bytes);
    } while (kind == 0xFF);
    // The line: pattern id, handle, the telegram's length and bytes, the command code first.
    const size_t id_end = line.find('\t');
    const size_t count_end = line.find('\t', line.find('\t', id_end + 1) + 1);
    const std::string code =
        line.substr(count_end + 1, line.find('\t', count_end + 1) - count_end - 1);
    if (!reply.empty()) reply += '\r';
    reply += line.substr(0, id_end);
    if (kind >= 0x80) {
      reply += Format("\t%X", kind);
      return true;
    }
    const std::string telegram = static_cast<char>(std::stoul(code, nullptr, 16)) + bytes;
    reply += Format("\t0\t%X", static_cast<unsigned>(telegram.size()));
    for (char byte : telegram) reply += Format("\t%X", static_cast<uint8_t>(byte));
    return true;
  }

  fuzz::FuzzInput& input_;
  test::FakeVeskConnection& connection_;
};

void Drain() {
  while (TKxMessage* request = Stage().requests.GetMessage()) KxReleaseMessage(request);
}

void Play(TDrivePlay& play) {
  for (int rounds = 0; rounds < 2000; ++rounds) {
    RunReady();
    if (!play.AnswerRequests()) break;
  }
  RunReady();
}

void RunDrive(fuzz::FuzzInput& input) {
  const int32_t samples = 2 + input.Byte() % 31;
  TDevice& device = OpenDevice("Online");
  auto& connection = dynamic_cast<TFuzzConnection&>(device.GetService("VeskService"));
  auto& service = dynamic_cast<TOsciService&>(device.GetService("OsciService"));
  service.Times().PollPause = 0;  // each status read follows its answer, as the pieces play
  TDrivePlay play(input, connection);
  Play(play);
  if (service.GetServiceStatus() == ssStarted && service.GetClientCount() > 0 &&
      !service.CurrentClient()) {
    TOsciClient& client = service.GetClient(0);
    client.Settings->NrOfSamples = samples;
    client.Settings->RecTime = (samples - 1) * service.GetIncrTime();
    const char* keys[] = {"9001", "9003"};
    for (int32_t c = 0; c < 2 && c < client.Settings->GetChannelCount(); ++c) {
      TChannelSettings& channel = client.Settings->GetChannel(c);
      channel.ChannelOn = true;
      channel.DirName = "9000";
      channel.VarName = keys[c];
      channel.Bind(*service.Variables());
    }
    fuzz::Try([&] { client.Start(); });
    Play(play);
    fuzz::Try([&] { client.Abort(); });
    Play(play);
  }
  Check(service.GetServiceStatus() <= ssNotAvailable);
  CheckSetups(service);
  Drain();
  Stage().manager->DestroyDevice(device);
  RunReady();
  Drain();
}

void RunRecording(const std::string& text) {
  TDevice& device = OpenDevice("Offline");
  auto& service = dynamic_cast<TOsciService&>(device.GetService("OsciService"));
  Check(service.GetServiceStatus() == ssStarted);
  fuzz::Try([&] {
    TSLHeldValue decoded;
    decoded = CurrentStorageManager().StringToObject(text);
    if (Is<TSLDictionary>(decoded.Get())) {
      service.CreateClient("Recording", &As<TSLDictionary>(decoded.Get()), true);
    }
  });
  fuzz::Try([&] {
    const std::filesystem::path file = Stage().folder / "recording.tvo";
    std::ofstream(file, std::ios::binary) << text;
    if (service.GetClientCount() == 0) service.CreateClient("Loaded", nullptr, false);
    TOsciClient& client = service.GetClient(0);
    std::ostringstream before;
    client.WriteCsv(before);
    try {
      client.LoadFromStorage(
          *CurrentStorageManager().GetObjectForReading(ProgramPath(file.string())));
    } catch (...) {
      std::ostringstream after;  // a failed load leaves the setup as it was
      client.WriteCsv(after);
      Check(after.str() == before.str());
      throw;
    }
    std::ostringstream csv;
    client.WriteCsv(csv);
    client.SaveRecording();
  });
  CheckSetups(service);
  Stage().manager->DestroyDevice(device);
  RunReady();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  if (input.Byte() % 2 == 0) {
    RunDrive(input);
  } else {
    RunRecording(input.Bytes(size));
  }
  return 0;
}
