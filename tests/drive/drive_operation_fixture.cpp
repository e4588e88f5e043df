/*
 * Prepares a simulated drive that runs the drive-operation trees and gives tests ways to move its
 * clock without outrunning the drive's replies. The constructor fills the drive's memory before
 * any login; the service accessors and the waits then work on device 0 of the main form, so they
 * need an opened device. The timed loops share Tick, which moves the clock in a pass only if no
 * reply is awaited.
 */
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
  // Inserting at the front keeps the two drive-operation trees first: {"X"} becomes "DrvOp_T1_V1",
  // "DrvMc_T1_V1", "X". The list is taken by value, so the caller's stays as it was.
  more_trees.insert(more_trees.begin(), {"DrvOp_T1_V1", "DrvMc_T1_V1"});
  return more_trees;
}

}  // namespace

DriveOperationFixture::DriveOperationFixture() : DriveOperationFixture(std::vector<std::string>{}) {}

DriveOperationFixture::DriveOperationFixture(const std::vector<std::string>& more_trees,
                                             const sim::DriveLayout& layout)
    : TreeAppFormFixture(WithDriveOperation(more_trees), layout) {
  sim::DriveMemory& memory = drive_.Memory();
  memory.SetParameter(1000, "BOX1");
  // The length 2 keeps the zero byte, at which a string made from the bare literal would end. Low
  // byte first, the two bytes are 5.
  memory.SetParameter(1234, std::string("\x05\x00", 2));
  memory.SetParameter(1340, "MC");
  memory.SetParameter(1380, "Intf");
  memory.SetParameter(1420, "Appl");
  // operation_ is a member and so already built on this same memory when the constructor body
  // runs.
  sim::DriveOperation::SetUpWords(memory);
}

TControlPanelService& DriveOperationFixture::ControlPanel() {
  // The cast to a reference throws std::bad_cast when the service is of another type, so a
  // mismatch shows at the call.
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
  // hold() is not asked while a reply is awaited. False means that the clock stood still, which
  // RunTicksFor relies on for its count.
  if (MainForm->System().VeskServer().RepliesAwaited() > 0 || (hold && hold())) return false;
  clock_.Advance(step_ms);
  return true;
}

void DriveOperationFixture::RunTicksUntil(int64_t step_ms, const std::function<bool()>& done,
                                          const std::function<bool()>& hold) {
  // The tick comes before the check, so the clock can move one step even if done() held from the
  // start.
  RunUntil([&] {
    Tick(step_ms, hold);
    return done();
  });
}

void DriveOperationFixture::RunTicksFor(int64_t ms, int64_t step_ms,
                                        const std::function<bool()>& hold) {
  // Passes that leave the clock alone do not count. The last step may overshoot: 250 ms in steps
  // of 100 takes three ticks and moves the clock by 300.
  RunUntil([&] {
    if (Tick(step_ms, hold)) ms -= step_ms;
    return ms <= 0;
  });
}

void DriveOperationFixture::RunUntilTheUnansweredRequestTimedOut(
    const std::function<bool()>& done) {
  TVeskServer& server = MainForm->System().VeskServer();
  bool timed_out = false;
  RunUntil([&] {
    RequireApplication().Post([] {});
    // The clock jumps while exactly one reply is awaited, since the jump would time out other
    // awaited requests as well.
    if (!timed_out && drive_.LastRequestUnanswered() && server.RepliesAwaited() == 1) {
      clock_.Advance(server.Timeouts().reply_ms);
      timed_out = true;
    }
    return done();
  });
}

void DriveOperationFixture::ReadRing(TRingService& service) {
  service.ReadRing();  // the read begins at once
  // Idle alone is not enough: a read asked for during another one is still pending when the first
  // ends.
  RunUntil([&] { return service.TaskState() == TRingService::tsIdle && !service.ReadPending(); });
}

int DriveOperationFixture::CountRequests(const std::string& hex) const {
  const std::vector<std::string> requests = Requests();
  // Whole requests are compared, so "04 01" does not count a longer request that begins with these
  // bytes.
  return static_cast<int>(std::count(requests.begin(), requests.end(), hex));
}

std::string DriveOperationFixture::DataFile(const std::string& name) {
  return std::string(kTestDataFolder) + "/drive/" + name;
}

std::string DriveOperationFixture::ReadFile(const std::string& path) {
  // Binary mode keeps line ends as stored, which byte-for-byte comparisons need. A file that
  // cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace tav::test
