// Fuzz target: any bytes as the answers of an edition drive to the custom command of its table.
// The drive's other requests (login, info nodes, parameters, variables, status polls) are those of
// the simulator's drive, answered by its model; the fuzzer plays the Vesk server. The first byte
// modulo 2 picks the drive:
// 0. the configurator's drive (drive_sim --edition) and its command table of custom command 148:
//    the start uploads the table (version, bitmap, entry sizes, chunks); once it has, entry 1 is
//    changed and downloaded, and the table saved to flash.
// 1. the position table's drive (drive_sim --edition-table) and its service of custom command
//    140: the start reads the header, the entries, the motor data and the control word; once it
//    has, the gains are written and the control word set.
// Each request of the command is answered by the next piece of the rest: a kind byte, a length
// byte and that many bytes. Kind FFh makes the bytes a message 141 of the drive before the answer
// comes from the next piece; another kind of 80h or more is the result of the request, without a
// telegram; any other answers with the command's code and the bytes (the drive's status first,
// then the answer's data), a status 1 (busy) followed by the next piece, as the server waits for
// it. When the pieces run out, the requests time out as the server would have them.
// No step may crash and every run ends: the clock, the timers' own, moves on only while nothing
// else happens, a minute at most for each step. The service is then left waiting for nothing:
// the configurator started with its table or in error after a message box, its entries whole;
// the table service started, its commands whole.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/vesk_result.h"
#include "data/modules/module_service.h"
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
#include "device/status/status_service.h"
#include "device/vesk/basic_vesk_service.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_timer.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/stepping.h"
#include "tests/fuzz/try.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/simulated_edition_drive.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The profiles of both drives, as the edition's settings give them.
const char kSettings[] = R"([D /Devices [D /Profiles [D
    /ZebOnline [D /DeviceType 'Online' /Services [A
      [D /Name 'ModuleService' /Profile 'Services\Module']
      [D /Name 'VeskService' /Profile 'Services\Vesk']
      [D /Name 'StatusService' /Profile 'Services\Status']
      [D /Name 'UnitService' /Profile 'Services\Units']
      [D /Name 'ParameterService' /Profile 'Services\Parameters']
      [D /Name 'VariableService' /Profile 'Services\Variables']
      [D /Name 'ZebConfiguratorService' /Profile 'Services\ZebConfigurator']]]
    /ZebTable [D /DeviceType 'Online' /Services [A
      [D /Name 'ModuleService' /Profile 'Services\Module']
      [D /Name 'VeskService' /Profile 'Services\Vesk']
      [D /Name 'StatusService' /Profile 'Services\Status']
      [D /Name 'UnitService' /Profile 'Services\Units']
      [D /Name 'ParameterService' /Profile 'Services\Parameters']
      [D /Name 'ZebService' /Profile 'Services\ZebTable']]]]]
  /Services [D /Units [D /Name 'UnitService'] /Vesk [D /Name 'VeskService']
    /Module [D /Name 'ModuleService'] /Status [D /Name 'StatusService']
    /Parameters [D /Name 'ParameterService'] /Variables [D /Name 'VariableService']
    /ZebTable [D /Name 'ZebService'] /ZebConfigurator [D /Name 'ZebConfiguratorService']]])";

// The process-wide rest, made once: the message pools, the server's request and command nodes,
// the main scheduler, a timer clock that the run moves on, the Vesk client, the storage manager
// on a program folder of its own with the files the services read, the managers and the device
// manager. Message boxes are counted.
struct TStage {
  TStage() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    requests.LogOn(0);
    commands.LogOn(0);
    MainScheduler = &scheduler;
    TimerQueue().SetClock([this] { return now.load(); });
    RegisterVeskPatterns(client);
    VeskClient = &client;
    LayOutProgramFolder();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    CreateStorageManager(ProgramPath(folder.string() + "/"));
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    ScriptTaskManager = &script_tasks;
    zeb.LoadCommands(ProgramPath((folder / "ZebCmdDef.stx").string()));
    ZebManager = &zeb;
    units.LoadFromFile(ProgramPath((folder / "Units.stx").string()));
    UnitManager = &units;
    RegisterVariableClasses(variables);
    VariableManager = &variables;
    RegisterParameterClasses(parameters);
    ParameterManager = &parameters;
    const TRef<TSLObject> decoded = CurrentStorageManager().StringToObject(kSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    manager = std::make_unique<TDeviceManager>(settings);
    manager->RegisterDeviceService("ModuleService", ServiceClassOf<TModuleService>());
    manager->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager->RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
    manager->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    manager->RegisterDeviceService("ZebConfiguratorService",
                                   ServiceClassOf<TZebConfiguratorService>());
    manager->RegisterDeviceService("ZebService", ServiceClassOf<TZebService>());
    SetMessageDlgHandler([this](const std::string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      ++boxes;
      return mrOk;
    });
  }
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("zeb_answer_fuzz_" + std::to_string(getpid()));
  }
  // The shipped files: the drives' trees, the configurator's commands, the table's commands and
  // the units.
  void LayOutProgramFolder() const {
    const std::filesystem::path dist = TAV_DIST_FOLDER;
    std::filesystem::create_directories(folder / "Firmware");
    std::filesystem::create_directories(folder / "MCData");
    const auto copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    };
    copy(dist / "Firmware" / sim::SimulatedEditionDrive::kTree,
         folder / "Firmware" / sim::SimulatedEditionDrive::kTree);
    copy(dist / "Firmware" / sim::SimulatedEditionDrive::kMotionTree,
         folder / "Firmware" / sim::SimulatedEditionDrive::kMotionTree);
    copy(TAV_EDITION_TABLE_TREE, folder / "Firmware" / "Zeb_T1_V01S02.IN2");
    copy(dist / "MCData" / "ZebConfiguratorCmdDef.stx",
         folder / "MCData" / "ZebConfiguratorCmdDef.stx");
    copy(dist / "Archives" / "ObjectLoader.sla" / "ZebCmdDef.stx", folder / "ZebCmdDef.stx");
    copy(dist / "Archives" / "UnitService.sla" / "Units.stx", folder / "Units.stx");
  }

  TKxQueue requests;  // the first plain nodes: the server's request and command nodes
  TKxQueue commands;
  TKxScheduler scheduler;
  TVeskClient client;
  std::filesystem::path folder = Folder();
  TScriptTaskManager script_tasks;  // the parameter service's start runs a script
  TZebManager zeb;
  TUnitManager units;
  TVariableManager variables;
  TParameterManager parameters;
  TProgramRegistry settings;
  std::unique_ptr<TDeviceManager> manager;
  int boxes = 0;
  std::atomic<int64_t> now{0};  // ms
};

TStage& Stage() { return fuzz::NeverFreed<TStage>(); }

void RunReady() { fuzz::RunReady(Stage().scheduler, 20000); }

// The Vesk server of one opened drive: the drive model answers every request but those of the
// command under test, which the input answers.
class TServerPlay {
 public:
  TServerPlay(fuzz::FuzzInput& input, sim::DriveModel& drive, uint8_t code)
      : input_(input), drive_(drive), code_(code) {}

  // Serves what came; false when nothing came.
  bool Serve() {
    bool served = false;
    while (TKxMessage* command = Stage().commands.GetMessage()) {
      ServeCommand(*command);
      served = true;
    }
    while (TKxMessage* request = Stage().requests.GetMessage()) {
      std::string reply;
      std::istringstream lines(request->GetText());
      for (std::string line; std::getline(lines, line, '\r');) {
        if (!reply.empty()) reply += '\r';
        reply += Answer(line);
      }
      TKxMessage* message = KxGetMessage();
      message->SetReplyTo(*request);
      message->SetText(reply);
      KxReleaseMessage(request);
      Stage().requests.SendMessage(message);
      served = true;
    }
    return served;
  }

 private:
  // "OpenDevice" opens handle 1 and keeps where the drive's own telegrams go; "CloseDevice".
  void ServeCommand(TKxMessage& request) {
    TMessageReader reader;
    reader.SetMessage(&request);
    const std::string command = reader.GetCommand();
    TMessageWriter writer;
    writer.NewMessage().SetReplyTo(request);
    writer.PutCommand(command);
    writer.PutParameter("OK");
    if (command == "OpenDevice") {
      reader.GetParameter();
      reader.GetHexParameter();
      reader.GetHexParameter();
      unsolicited_type_ = static_cast<uint8_t>(reader.GetHexParameter());
      opened_ = true;
      opener_node_ = request.SourceNode();
      opener_domain_ = request.SourceDomain();
      writer.PutParameter("1");
    }
    reader.ReleaseMessage();
    Stage().commands.SendMessage(writer.TakeMessage());
  }

  // The reply line to a request line: its id, the result and the reply telegram.
  std::string Answer(const std::string& line) {
    std::istringstream fields(line);
    std::string id, handle, count;
    std::getline(fields, id, '\t');
    std::getline(fields, handle, '\t');
    std::getline(fields, count, '\t');
    std::string telegram;
    for (std::string byte; std::getline(fields, byte, '\t');) {
      telegram += static_cast<char>(std::stoul(byte, nullptr, 16));
    }
    std::optional<std::string> reply;
    if (!telegram.empty() && static_cast<uint8_t>(telegram[0]) == code_) {
      reply = FromInput();
    } else {
      const std::vector<sim::DriveModel::Reply> replies = drive_.Answer(telegram);
      if (!replies.empty()) reply = replies.back().telegram;
    }
    // As the server words it: the drive's status as the result, then the reply telegram.
    if (!reply) return id + Format("\t%X", unsigned{vrTimeout});
    if (reply->size() < 2) return id + Format("\t%X", unsigned{vrMalformed});
    const auto status = static_cast<uint8_t>((*reply)[1]);
    if (status >= kFirstErrorResult) return id + Format("\t%X", status);
    std::string text = id + Format("\t%X\t%X", status, static_cast<unsigned>(reply->size()));
    for (char byte : *reply) text += Format("\t%X", static_cast<uint8_t>(byte));
    return text;
  }

  // The reply telegram of the next piece; none (a time-out) past the pieces. A reply of status
  // 1 (busy) is followed by the next, as the server waits for it.
  std::optional<std::string> FromInput() {
    for (;;) {
      if (input_.Empty()) return std::nullopt;
      const uint8_t kind = input_.Byte();
      const std::string bytes = input_.Bytes(input_.Byte());
      if (kind == 0xFF) {
        SendUnsolicited(static_cast<char>(TZebService::kMessageCode) + bytes);
      } else if (kind >= kFirstErrorResult) {
        return std::string{static_cast<char>(code_), static_cast<char>(kind)};
      } else if (bytes.empty() || bytes[0] != 1) {
        return static_cast<char>(code_) + bytes;
      }
    }
  }

  void SendUnsolicited(const std::string& telegram) {
    if (!opened_) return;
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(opener_node_, opener_domain_, unsolicited_type_);
    message->SetText(telegram);
    Stage().requests.SendMessage(message);
  }

  fuzz::FuzzInput& input_;
  sim::DriveModel& drive_;
  uint8_t code_;
  uint8_t unsolicited_type_ = 0;
  bool opened_ = false;
  uint16_t opener_node_ = 0;
  uint8_t opener_domain_ = 0;
};

// Moves the clock on and waits until the timers due have fired.
void Advance(int64_t ms) {
  Stage().now += ms;
  TimerQueue().ClockMoved();
  while (TimerQueue().Lagging()) std::this_thread::yield();
}

// Serves the requests until the service has settled; the clock moves on while nothing else
// happens, for a minute at most.
void Play(TServerPlay& server, const std::function<bool()>& settled) {
  constexpr int64_t kTick = 100;
  for (int64_t idle = 0; idle < 60000; idle += kTick) {
    RunReady();
    for (int exchanges = 0; exchanges < 1000 && server.Serve(); ++exchanges) RunReady();
    if (settled()) return;
    Advance(kTick);
  }
}

// A device of the profile on "COM1", logged in as GUEST, started as far as its start goes.
TDevice& OpenDevice(const std::string& profile, TServerPlay& server, bool& started,
                    const std::function<bool(TDevice&)>& settled) {
  TDevice& device = Stage().manager->CreateDevice("BOX1", profile);
  device.SetDeviceVar("PortName", "COM1");
  device.SetDeviceVar("UserName", "GUEST");
  Stage().manager->Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  device.StartupServices([&started](TDevice&) { started = true; });
  Play(server, [&] { return started && settled(device); });
  return device;
}

void Drain() {
  for (TKxQueue* queue : {&Stage().requests, &Stage().commands}) {
    while (TKxMessage* message = queue->GetMessage()) KxReleaseMessage(message);
  }
}

void Close(TDevice& device) {
  Drain();
  Stage().manager->DestroyDevice(device);
  RunReady();
  Drain();
}

// An entry's image is one the drive can take, and reads back as itself.
void CheckEntry(const TZebTableEntry& entry, const TZebMotionCmdList& definitions) {
  const std::string image = entry.SaveToImage();
  Check(image.size() <= TZebTableEntry::kMaxImageSize);
  TZebTableEntry copy(entry.Number(), definitions);
  copy.LoadFromImage(image);
  Check(copy.SaveToImage() == image);
}

TZebConfiguratorService& Configurator(TDevice& device) {
  return dynamic_cast<TZebConfiguratorService&>(device.GetService("ZebConfiguratorService"));
}

// The configurator serves nothing and no update of it waits.
bool Settled(TZebConfiguratorService& service) {
  return service.GetServiceStatus() != ssStarting &&
         service.State() == TZebConfiguratorService::wsIdle && service.Latch() == 0 &&
         !service.Provider().UpdatePending();
}

void RunConfigurator(fuzz::FuzzInput& input) {
  sim::DriveModel drive;
  sim::DriveEditionTable table;
  // The set-up reads the trees with a storage manager of its own, which it leaves unset.
  TStorageManager* const storage = std::exchange(StorageManager, nullptr);
  // A clock that stands still, so that nothing the drive does depends on the machine's speed.
  const sim::SimulatedEditionDrive edition(drive, table, (Stage().folder / "Firmware").string(),
                                           [] { return int64_t{0}; });
  StorageManager = storage;
  TServerPlay server(input, drive, sim::DriveEditionTable::kCommand);
  const int boxes = Stage().boxes;
  bool started = false;
  TDevice& device = OpenDevice("ZebOnline", server, started,
                               [](TDevice& opened) { return Settled(Configurator(opened)); });
  TZebConfiguratorService& service = Configurator(device);
  Check(started);
  if (service.GetServiceStatus() == ssStarted && service.TableUploaded() && service.BeginEdit()) {
    TZebTableEntry& entry = *service.GetEntry(1);
    entry.SetCommand(service.Definitions().empty() ? nullptr : service.Definitions().front().get());
    entry.SetName("Fuzz");
    entry.SetModified(true);
    service.RequestDownload();
    Play(server, [&] { return Settled(service); });
    service.RequestSaveToFlash();
    Play(server, [&] { return Settled(service); });
  }
  // Nothing waits: the table came, or its failure was told.
  Check(Settled(service));
  Check(service.TableUploaded() ||
        (service.GetServiceStatus() == ssError && Stage().boxes > boxes));
  for (int32_t number = 1; number <= service.GetEntryCount(); ++number) {
    CheckEntry(*service.GetEntry(number), service.Definitions());
  }
  Close(device);
}

// The table service's start has ended and it serves nothing.
bool Settled(TZebService& service) {
  return service.GetServiceStatus() != ssStarting && service.PendingRequests() == 0 &&
         (service.RequestState() == zsIdle || service.RequestState() == zsPause);
}

TZebService& TableService(TDevice& device) {
  return dynamic_cast<TZebService&>(device.GetService("ZebService"));
}

void RunTableService(fuzz::FuzzInput& input) {
  sim::DriveModel drive;
  const TRef<TSLStorageObject> tree = CurrentStorageManager().GetObjectForReading(
      ProgramPath((Stage().folder / "Firmware" / "Zeb_T1_V01S02.IN2").string()));
  drive.Memory().AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "Zeb_T1_V01S02"));
  sim::ProvideDefaults(drive.Memory(), As<TSLDictionary>(tree->GetData()));
  drive.Memory().SetStatusWords({0xC000, 0x2A, 2, 3});  // online, firmware running
  TServerPlay server(input, drive, sim::DriveZebTable::kCommand);
  bool started = false;
  TDevice& device = OpenDevice("ZebTable", server, started,
                               [](TDevice& opened) { return Settled(TableService(opened)); });
  TZebService& service = TableService(device);
  Check(started);
  if (service.GetServiceStatus() == ssStarted) {
    fuzz::Try([&] { service.WriteGains(); });
    Play(server, [&] { return Settled(service); });
    service.SetControlWord(0x08);
    Play(server, [&] { return Settled(service); });
  }
  // Nothing waits: the start ended, the requests were served.
  Check(service.GetServiceStatus() == ssStarted && Settled(service));
  const TZebTable& table = service.Table();
  for (int32_t i = 0; i < table.GetCommandCount(); ++i) {
    fuzz::Try([&] { EncodeZebTableEntry(table.GetCommand(i), i + 1); });
  }
  Close(device);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stage();
  fuzz::FuzzInput input(data, size);
  if (input.Byte() % 2 == 0) {
    RunConfigurator(input);
  } else {
    RunTableService(input);
  }
  return 0;
}
