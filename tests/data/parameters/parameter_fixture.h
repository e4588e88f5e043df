#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "script/composites/sl_record.h"
#include "script/storage/program_registry.h"
#include "tests/comm/server_vesk_connection.h"
#include "tests/data/data_test_support.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::test {

// An offline drive "BOX1" of user "USER" with a unit service that holds UUID 1 (Metric "mm",
// scale 0.001) and a parameter service whose nodes the tests make from inline records; the
// visibility flag "ShowAdv" is declared and the parameter manager has the integer classes. The
// service sends through the Vesk server's "COM1" to the drive simulator on a pseudo-terminal,
// with the commands of protocol version 0x20.
class ParameterFixture : public testing::Test {
 protected:
  ParameterFixture();
  ~ParameterFixture() override;

  // A device of the profile with its services; the user name is set before they are made. Its
  // parameter service has the commands of version, and the unit service, when there is one.
  TDevice& OpenBare(const std::string& name, const std::string& user,
                    const std::string& profile = "Offline", uint8_t version = 0x20);
  // OpenBare's device, whose units hold UUID 1 and whose visibility flags "ShowAdv".
  TDevice& Open(const std::string& name, const std::string& user,
                const std::string& profile = "Offline");
  TParameterService& Service(TDevice& device) const;
  TParameterService& Service() const { return Service(device_); }

  // A description record of the type word: the fields are names and values in script text.
  TRef<TSLRecord> Record(const std::string& type_word, const std::string& fields) const;
  // The node of the type word's class made from the record, appended to parent (of any device's
  // parameter service) or the root.
  TParameter& Add(const std::string& type_word, const std::string& fields,
                  TParameter* parent = nullptr);
  template <class TNode>
  TNode& Add(const std::string& fields, TParameter* parent = nullptr) {
    return dynamic_cast<TNode&>(Add(TNode::TypeWord(), fields, parent));
  }

  // Sends the node's read or write request and steps the main scheduler until the node has
  // taken the answer; false when it sends nothing or no answer comes.
  bool Read(TParameter& node);
  bool Write(TParameter& node);
  // The requests that the drive got since the last call.
  std::vector<std::string> NewRequests();

  MessagingCreated messaging_;
  ScopedMainScheduler main_;  // the tasks go before it
  DebugCapture debug_;
  TDataStorage storage_;
  TVeskServer server_;  // the first plain message nodes
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  TVeskClient client_;
  ServerVeskConnection connection_;
  TParameterManager parameters_;
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  TDevice& device_;

 private:
  // Loads the settings, opens the line and makes the device.
  TDevice& SetUpDevice();
  bool Transfer(TParameter& node, bool write);

  size_t requests_seen_ = 0;
};

}  // namespace tav::test
