/*
 * Builds the whole path from a parameter node to the simulated drive and back. The constructor
 * registers ports, patterns, classes and services, opens the line and makes the first device.
 * Tests then add nodes from inline records and call Read or Write, which send a request and step
 * the scheduler until the node has its answer. Some of the setup lives in globals, which the
 * destructor resets.
 */
#include "tests/data/parameters/parameter_fixture.h"

#include "comm/patterns/parameter_service_collection.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "data/display/display_modes.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/units/unit_service.h"
#include "script/composites/sl_dictionary.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
// The three scales describe one raw step: with offset 0, a raw 1000 is 1 mm, 0.001 m or about
// 0.03937 in.
const char kUnits[] =
    "[D /Units [A [D /UUID 1 /UnitName 'Position' "
    "/ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5 "
    "/MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 "
    "/SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6]]]";
}  // namespace

// SetUpDevice runs while members are still being initialised. It may use those declared before
// device_, but not requests_seen_, which comes after it and has no value yet.
ParameterFixture::ParameterFixture() : device_(SetUpDevice()) {}

ParameterFixture::~ParameterFixture() {
  // These globals outlive the fixture, so they must not keep pointing at its members. The display
  // modes are reset because a test may have changed them.
  ParameterManager = nullptr;
  VeskClient = nullptr;
  DisplayModes = {};
  SetSerialDevicePath("COM1", "");
}

TDevice& ParameterFixture::SetUpDevice() {
  RegisterVeskPorts(server_);
  SetSerialDevicePath("COM1", line_.DevicePath());
  auto& driver = static_cast<TRsDriver&>(*server_.GetPortDriver("COM1"));
  driver.SetOpenDelay(0);
  driver.SetByteGap(5000);  // a loaded machine may pause within a frame
  RegisterVeskPatterns(client_);
  VeskClient = &client_;
  // A gtest ASSERT needs a function that returns void, so a failed open is reported here and the
  // setup goes on.
  EXPECT_EQ(connection_.Open("COM1"), "OK\t0");
  RegisterParameterClasses(parameters_);
  ParameterManager = &parameters_;
  settings_.Load(TDataStorage::FixturePath("parameters/settings.stx"));
  manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
  manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
  return Open("BOX1", "USER");
}

TDevice& ParameterFixture::OpenBare(const std::string& name, const std::string& user,
                                    const std::string& profile, uint8_t version) {
  TDevice& device = manager_.CreateDevice(name, profile);
  device.SetDeviceVar("UserName", user);
  device.CreateServices();
  TParameterService& service = Service(device);
  service.SetCommandSet(std::make_unique<TParameterServiceCollection>(connection_, version));
  // A profile may come without a unit service. The check comes first because a failed dynamic_cast
  // to a reference throws.
  if (device.HasService("UnitService")) {
    service.SetUnitService(&dynamic_cast<TUnitService&>(device.GetService("UnitService")));
  }
  return device;
}

TDevice& ParameterFixture::Open(const std::string& name, const std::string& user,
                                const std::string& profile) {
  TDevice& device = OpenBare(name, user, profile);
  TParameterService& service = Service(device);
  // The flag must be declared before a record names it, since a record with an undeclared flag is
  // refused.
  service.Visibility().AddFlag("ShowAdv");
  if (device.HasService("UnitService")) {
    auto& units = dynamic_cast<TUnitService&>(device.GetService("UnitService"));
    // The decoded object is a temporary that lives until the end of this statement, long enough
    // for LoadUnits to read it.
    units.LoadUnits(As<TSLDictionary>(storage_.Decode(kUnits).Get()));
  }
  return device;
}

TParameterService& ParameterFixture::Service(TDevice& device) const {
  return dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
}

TRef<TSLRecord> ParameterFixture::Record(const std::string& type_word,
                                         const std::string& fields) const {
  // A record whose fields hold their defaults: those of the record type written here.
  const TRef<TSLObject> record_type = storage_.Decode("[D:" + type_word + " " + fields + "]");
  return MakeRef<TSLRecord>(&As<TSLDictionary>(record_type.Get()));
}

TParameter& ParameterFixture::Add(const std::string& type_word, const std::string& fields,
                                  TParameter* parent) {
  const TRef<TSLRecord> record = Record(type_word, fields);
  // The node is built with its parent's service, so a parent from a second device puts the node
  // into that device's indexes. If the constructor throws, AddChild is not reached and the tree
  // stays as it was.
  TParameter& owner = parent ? *parent : Service().Root();
  return owner.AddChild(
      parameters_.GetParameterClass(record->GetTypeName())(owner.Service(), *record));
}

bool ParameterFixture::Read(TParameter& node) { return Transfer(node, false); }

bool ParameterFixture::Write(TParameter& node) { return Transfer(node, true); }

std::vector<std::string> ParameterFixture::NewRequests() {
  std::vector<std::string> requests = drive_.Requests();
  // The drive's log keeps growing, so the part already handed out is cut from this copy. With 3
  // requests seen and 5 in the log, 2 are returned and the count becomes 5.
  requests.erase(requests.begin(), requests.begin() + static_cast<ptrdiff_t>(requests_seen_));
  requests_seen_ += requests.size();
  return requests;
}

bool ParameterFixture::Transfer(TParameter& node, bool write) {
  bool answered = false;
  // The node takes the answer before the flag is set, so its new value is ready when the wait
  // ends.
  const auto done = [&node, &answered, write](TVeskActor& actor) {
    if (write) {
      node.WriteDone(actor, 1);
    } else {
      node.ReadDone(actor);
    }
    answered = true;
  };
  const bool sent = write ? node.WriteToDevice(done) : node.ReadFromDevice(done);
  // When nothing was sent, the wait is skipped and the result is false at once.
  return sent && PumpUntil(
                     main_.Scheduler(), [&answered] { return answered; }, 10000);
}

}  // namespace tav::test
