#pragma once
// The lines of the variable benchmarks: a running drive of a SERVICE login whose variable service
// holds UInt16 device variables in one section, its connection leading through the server's
// "COM1" to the drive simulator on a pseudo-terminal; and the bare exchanges of the same read
// frames with a second simulator, straight on its pseudo-terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_loop.h"
#include "bench/round_trip_lines.h"
#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/views/application_view.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/data/variables/stub_services.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {

constexpr uint16_t kFirstVariableUPID = 1000;

inline const char kVariableDriveSettings[] = R"(
[D
  /Devices [D /Profiles [D /Drive [D /DeviceType 'Online' /Services [A
    [D /Name 'VeskService' /Profile 'Services\Vesk']
    [D /Name 'ModuleService' /Profile 'Services\Modules']
    [D /Name 'UnitService' /Profile 'Services\Units']
    [D /Name 'ParameterService' /Profile 'Services\Parameters']
    [D /Name 'VariableService' /Profile 'Services\Variables']
  ]]]]
  /Services [D
    /Vesk [D /Name 'StubVeskService']
    /Modules [D /Name 'StubModuleService']
    /Units [D /Name 'UnitService']
    /Parameters [D /Name 'ParameterService']
    /Variables [D /Name 'VariableService']
  ]
])";

// The read request of a UPID: command, memory sub-code, UPID low byte first.
inline std::string VariableReadRequest(uint16_t upid) {
  return {'\x88', '\x01', static_cast<char>(upid & 0xFF), static_cast<char>(upid >> 8)};
}

// The drive holds a two-byte value for each variable's UPID.
inline void SetVariableValues(sim::DriveModel& drive, int variables) {
  for (int i = 0; i < variables; ++i) {
    drive.Memory().SetParameter(static_cast<uint16_t>(kFirstVariableUPID + i),
                                std::string(2, '\x12'));
  }
}

inline TRef<TSLObject> DecodeScriptText(const std::string& text) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, false);
}

// One exchange of the read frames per variable with a simulator, straight on its pseudo-terminal.
class BareVariableLine {
 public:
  explicit BareVariableLine(int variables)
      : program_(open(line_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    SetVariableValues(drive_, variables);
    for (int i = 0; i < variables; ++i) {
      frames_.push_back(sim::PtyTransport::Frame(
          VariableReadRequest(static_cast<uint16_t>(kFirstVariableUPID + i))));
    }
  }
  ~BareVariableLine() { close(program_); }

  void Exchanges() {
    char reply[7];
    for (const std::string& frame : frames_) {
      benchmark::DoNotOptimize(write(program_, frame.data(), frame.size()));
      ReadFully(program_, reply, sizeof reply);
    }
  }

 private:
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  const int program_;
  std::vector<std::string> frames_;
};

// A running drive of user "SERVICE" whose variables, captioned "V<UPID>" and readable for USER
// and SERVICE, lie in the device section "Drive"; the variable manager takes the section views
// given.
class VariableDriveLine {
 public:
  explicit VariableDriveLine(int variables,
                             std::unique_ptr<TApplicationViewFactory> section_views = nullptr)
      : variables_(std::move(section_views)) {
    main_.Scheduler().SetMessageLoop(&loop_);
    RegisterVeskPorts(server_);
    SetSerialDevicePath("COM1", line_.DevicePath());
    static_cast<TRsDriver*>(server_.GetPortDriver("COM1"))->SetOpenDelay(0);
    SetVariableValues(drive_, variables);
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
    RegisterVeskPatterns(vesk_client_);
    VeskClient = &vesk_client_;
    const TRef<TSLObject> decoded = DecodeScriptText(kVariableDriveSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings_.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    test::RegisterStubServices(manager_);
    manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    TDevice& device = manager_.CreateDevice("BOX1", "Drive");
    device.SetDeviceVar("UserName", "SERVICE");
    manager_.Model().Root().AddChild(device.ModelItem());
    device.CreateServices();
    device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    bool started = false;
    device.StartupServices([&started](TDevice&) { started = true; });
    RunUntil([&started] { return started; });
    if (!dynamic_cast<test::TStubVeskService&>(device.GetService("VeskService")).Open("COM1")) {
      throw std::runtime_error("COM1 did not open");
    }
    service_ = &dynamic_cast<TVariableService&>(device.GetService("VariableService"));
    section_ = &service_->CreateDir("100", "Drive", vkDevice, 0x45);
    for (int i = 0; i < variables; ++i) {
      const std::string upid = std::to_string(kFirstVariableUPID + i);
      TVarItem& item = section_->AddVarItem(upid, "", vkDevice, -1, "UInt16");
      const TRef<TSLObject> definition =
          DecodeScriptText("[D /Caption 'V" + upid + "' /UPID " + upid + " /Permission 5]");
      item.LoadDefinition(As<TSLDictionary>(definition.Get()));
      items_.push_back(&item);
    }
    service_->AddListener([this](TDeviceService&) { told_ = true; });
    const TServiceProvider& provider = service_->Provider();
    RunUntil([&provider] { return provider.State() == psIdle && !provider.UpdatePending(); });
  }
  ~VariableDriveLine() {
    VeskClient = nullptr;
    VariableManager = nullptr;
    SetSerialDevicePath("COM1", "");
  }

  // Steps the main scheduler until done holds.
  void RunUntil(const std::function<bool()>& done) { loop_.RunUntil(main_.Scheduler(), done); }

  // Reads count variables from the first in one bracket and waits until the listeners were told.
  void Bracket(size_t first, size_t count) {
    told_ = false;
    service_->BeginUpdate();
    for (size_t i = first; i < first + count; ++i) items_[i]->RequestRead();
    service_->EndOfUpdate();
    RunUntil([this] { return told_; });
    for (size_t i = first; i < first + count; ++i) {
      if (!items_[i]->IsValid()) throw std::runtime_error(items_[i]->Name() + " not read");
    }
  }
  // Marks every value unread, as the drive's values are not known yet.
  void Forget() {
    for (TVarItem* item : items_) item->ClearState(vsValid);
  }

  TDeviceManager& Devices() { return manager_; }
  TVariableManager& Manager() { return variables_; }
  TDirItem& Section() { return *section_; }

 private:
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler main_;
  BenchLoop loop_;
  TVeskServer server_;  // the first plain message nodes
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  TVeskClient vesk_client_;
  TVariableManager variables_;
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  TVariableService* service_ = nullptr;
  TDirItem* section_ = nullptr;
  std::vector<TVarItem*> items_;
  bool told_ = false;
};

}  // namespace tav::bench
