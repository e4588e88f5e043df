#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/services/service_client.h"
#include "device/status/status_service.h"
#include "drive/control_panel/control_panel_service.h"
#include "tests/drive/drive_operation_fixture.h"

namespace tav::test {

// The control panel service on the simulated drive, with the drive's clock moved on by hand and
// what the drive was asked.
class ControlPanelFixture : public testing::Test, public DriveOperationFixture {
 protected:
  explicit ControlPanelFixture(const std::vector<std::string>& more_trees = {})
      : DriveOperationFixture(more_trees) {
    drive_.Memory().SetStatusWords({0xC000, 0, 0, 0});  // online, firmware running
  }

  // The drive operates (control bit 0 by override) and takes motion commands from the PC.
  void Operate() {
    TControlPanelService& service = ControlPanel();
    window_client_.Connect(service.Provider());
    RunTicksUntil([&] { return service.ValuesValid(); });
    service.EnableOverride(0);
    service.SetOverrideValueBit(0);
    service.EnablePCInterface();
    Served();
    RunTicksUntil([&] {
      return (service.StateWord >> 8) == 8 && service.IsPCInterfaceEnabled() &&
             service.ValuesValid();
    });
  }

  // The service once started, with the clock moving in 20 ms steps while the loop runs. The login
  // shows the drive's control panel, whose window would read the drive whenever it gets round to
  // connecting: the device's own entry is shown instead, so that only the test connects windows.
  void Started(TTreeAppForm& window) {
    SettleRings(window);
    const std::string panel = "\\Control Panel";
    RunUntil([&] {
      const std::string path = window.GetSelectedPath();
      return ControlPanel().GetServiceStatus() == ssStarted && path.size() > panel.size() &&
             path.ends_with(panel);
    });
    const std::string path = window.GetSelectedPath();
    window.SelectPath(path.substr(0, path.size() - panel.size()));
  }

  // The loop runs with the clock moving in 20 ms steps, held also while a request of the service,
  // a variable transfer or a status poll is under way, so that the turns keep their order however
  // slow the machine.
  void RunTicksUntil(const std::function<bool()>& done) {
    DriveOperationFixture::RunTicksUntil(20, done, Busy);
  }
  void RunTicksFor(int64_t ms) { DriveOperationFixture::RunTicksFor(ms, 20, Busy); }

  static bool Busy() {
    TControlPanelService& service = ControlPanel();
    const auto& variables =
        dynamic_cast<const TVariableService&>(service.Device().GetService("VariableService"));
    return service.RequestState() != 0 || variables.TransferRunning() ||
           variables.TransferPending() ||
           service.Status()->PollState() == TStatusService::plInFlight;
  }

  // The values written to the variable of the UPID, as raw bytes, in order.
  std::vector<std::string> Writes(uint16_t upid) const {
    std::vector<std::string> values;
    for (const std::string& request : drive_.Requests()) {
      if (request.size() < 4 || static_cast<uint8_t>(request[0]) != 0x89) continue;
      const auto at = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                            static_cast<uint8_t>(request[3]) << 8);
      if (at == upid) values.push_back(request.substr(4));
    }
    return values;
  }

  // The UPIDs of the service's cyclic variables read, in order; what other services read is left
  // out.
  std::vector<uint16_t> CyclicReads() const {
    const TControlPanelService& service = ControlPanel();
    std::set<uint16_t> cyclic;
    for (int32_t i = 0; i < service.CyclicCount(); ++i) {
      cyclic.insert(static_cast<uint16_t>(std::stoi(service.CyclicKey(i))));
    }
    std::vector<uint16_t> upids;
    for (const std::string& request : drive_.Requests()) {
      if (request.size() < 4 || static_cast<uint8_t>(request[0]) != 0x88) continue;
      const auto upid = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                              static_cast<uint8_t>(request[3]) << 8);
      if (cyclic.count(upid) != 0) upids.push_back(upid);
    }
    return upids;
  }

  // Waits for the end of the running request and any latched after it.
  void Served() {
    RunTicksUntil([] {
      return ControlPanel().RequestState() == 0 && ControlPanel().PendingRequests() == 0;
    });
  }

  // A window's connection: the service reads the drive cyclically while it holds.
  TServiceClient window_client_;
};

}  // namespace tav::test
