#include "tests/drive/drive_operation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/errors/errors_service.h"
#include "drive/messages/messages_service.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"

namespace tav::test {

namespace {

std::vector<std::string> WithDriveOperation(std::vector<std::string> more_trees) {
  more_trees.insert(more_trees.begin(), {"DrvOp_T1_V1", "DrvMc_T1_V1"});
  return more_trees;
}

}  // namespace

DriveOperationFixture::DriveOperationFixture() : DriveOperationFixture(std::vector<std::string>{}) {}

DriveOperationFixture::DriveOperationFixture(const std::vector<std::string>& more_trees)
    : TreeAppFormFixture(WithDriveOperation(more_trees)) {
  sim::DriveMemory& memory = drive_.Memory();
  memory.SetParameter(1000, "BOX1");
  memory.SetParameter(1234, std::string("\x05\x00", 2));
  memory.SetParameter(1340, "MC");
  memory.SetParameter(1380, "Intf");
  memory.SetParameter(1420, "Appl");
  memory.SetParameter(6080, std::string("\x0C\x00", 2));
  memory.SetParameter(6081, std::string("\xB4\xD0\x02\x00", 4));  // 184500
  const auto word = [&memory](uint16_t upid, uint16_t value) {
    memory.SetParameter(upid, std::string{static_cast<char>(value & 0xFF),
                                          static_cast<char>(value >> 8)});
  };
  const auto long_word = [&memory](uint16_t upid, uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    memory.SetParameter(upid, bytes);
  };
  word(177, 3);
  word(178, 5);
  word(1377, 2);
  word(1584, 0);
  for (uint16_t bit = 0; bit < 16; ++bit) {
    word(5100 + bit, 0);
    word(5120 + bit, bit == 0 ? 1 : 0);
  }
  word(5200, 0);
  long_word(5205, 10);
  long_word(5206, 100);
  long_word(5207, 1000);
  for (uint16_t pin = 0; pin < 10; ++pin) {
    word(4150 + pin, pin == 4 ? 0x13 : 0);  // X4.7 drives bit 3
    word(4171 + pin, pin == 4 ? 1 : 0);
  }
  for (uint16_t upid : {6000, 6001, 6004, 6006, 6010, 6011, 6012, 6013, 6020, 6058, 6061, 6062,
                        6063, 6064, 6065, 6066, 6067, 6068}) {
    word(upid, 0);
  }
  word(6005, 0x0800);  // homed
  word(6014, 240);
  word(6015, 480);
  for (uint16_t upid : {6007, 6008, 6048, 6049, 6050, 6051, 6052, 6053, 6054, 6055, 6056, 6057}) {
    long_word(upid, 0);
  }
  memory.SetParameter(6100, std::string(32, '\0'));
  for (uint16_t upid : {7510, 7511, 7512, 7513, 7514, 7517, 7521, 7530, 7533, 7537, 7541, 7550,
                        7552}) {
    word(upid, 0);
  }
}

TControlPanelService& DriveOperationFixture::ControlPanel() {
  return dynamic_cast<TControlPanelService&>(
      MainForm->System().DeviceManager().GetDeviceAtIndex(0).GetService("ControlPanelService"));
}

TErrorsService& DriveOperationFixture::Errors() {
  return dynamic_cast<TErrorsService&>(
      MainForm->System().DeviceManager().GetDeviceAtIndex(0).GetService("ErrorsService"));
}

TMessagesService& DriveOperationFixture::Messages() {
  return dynamic_cast<TMessagesService&>(
      MainForm->System().DeviceManager().GetDeviceAtIndex(0).GetService("MessagesService"));
}

void DriveOperationFixture::SettleRings(TTreeAppForm& window) {
  Settle(window);
  RunUntil([] {
    return Errors().GetServiceStatus() == ssStarted && Messages().GetServiceStatus() == ssStarted;
  });
}

bool DriveOperationFixture::Tick(int64_t step_ms, const std::function<bool()>& hold) {
  RequireApplication().Post([] {});  // the next pass comes though nothing is due
  if (MainForm->System().VeskServer().RepliesAwaited() > 0 || (hold && hold())) return false;
  clock_.Advance(step_ms);
  return true;
}

void DriveOperationFixture::RunTicksUntil(int64_t step_ms, const std::function<bool()>& done,
                                          const std::function<bool()>& hold) {
  RunUntil([&] {
    Tick(step_ms, hold);
    return done();
  });
}

void DriveOperationFixture::RunTicksFor(int64_t ms, int64_t step_ms,
                                        const std::function<bool()>& hold) {
  RunUntil([&] {
    if (Tick(step_ms, hold)) ms -= step_ms;
    return ms <= 0;
  });
}

void DriveOperationFixture::ReadRing(TRingService& service) {
  service.ReadRing();  // the read begins at once
  RunUntil([&] { return service.TaskState() == TRingService::tsIdle && !service.ReadPending(); });
}

int DriveOperationFixture::CountRequests(const std::string& hex) const {
  const std::vector<std::string> requests = Requests();
  return static_cast<int>(std::count(requests.begin(), requests.end(), hex));
}

std::string DriveOperationFixture::DataFile(const std::string& name) {
  return std::string(kTestDataFolder) + "/drive/" + name;
}

std::string DriveOperationFixture::ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace tav::test
