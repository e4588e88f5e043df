#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edition/loader/obj_loader_manager.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "scripting/native/script_system.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/sim/drive_zeb_table.h"

namespace tav::test {

// Drives of the edition table tests: the profile "DriveWithZebTable" online on the simulator,
// whose info node names the tree "Zeb_T1_V01S02" (Firmware/ of the program folder), with the
// module, connection, status, unit, parameter and edition table services and the table drive
// preset (256 commands, three set, one running). The edition data manager holds the commands
// of the tests' program folder, the object loader its script table; scripts reach the drive
// through the program's script classes; the drive's message 141 goes out on the line.
class ZebTableFixture : public ModuleServiceFixture, public TScriptSystem {
 protected:
  ZebTableFixture();
  ~ZebTableFixture() override;

  // The device side of the script classes, which the shipped scripts reach the drive through.
  TDeviceManager& DeviceManager() const override { return *devices_; }
  TVeskServer& VeskServer() const override { return *server_; }
  TCANManager& CANManager() const override;
  uint16_t EthDrivePort() const override { return 0; }

  TDevice& OpenZeb() { return OpenDrive("DriveWithZebTable"); }
  TZebService& Zeb(TDevice& device) {
    return dynamic_cast<TZebService&>(device.GetService("ZebService"));
  }
  sim::DriveZebTable& ZebDrive() { return line_.drive.ZebTable(); }
  // The table's requests since the last call, in hexadecimal; status polls in a row as one.
  std::vector<std::string> ZebTrace();
  // Waits until the requests went out and the service polls again; the requests other than
  // status polls since the last trace.
  std::vector<std::string> SentAfter(TZebService& service);
  // PumpUntil, the application's loop passing too: scripts that wait for the drive go on there,
  // and messages posted to it show.
  bool PumpWithLoop(const std::function<bool()>& done);
  // Steps until the service has polled the status count more times.
  bool StatusPolls(int count);
  // A new command of the manager's definitions with the caption.
  static TRef<TSLRecord> Command(const std::string& name, const std::string& caption);

  TZebManager zeb_manager_;
  TObjLoaderManager obj_loader_manager_;

 private:
  TDeviceManager* devices_ = &manager_;
  TVeskServer* server_ = &line_.server;
  size_t traced_ = 0;
};

}  // namespace tav::test
