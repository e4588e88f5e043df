/*
 * Builds the drive environment that the variable tests run in. Construction fills the managers
 * held as members, points the global manager pointers at them, registers the services, then opens
 * and starts a first device. Open only prepares a device, so a test can still change its services
 * before it calls Start. The Add helpers turn script text into variables of the running drive. The
 * destructor takes the globals back before the members they point to are gone.
 */
#include "tests/data/variables/variable_fixture.h"

#include "comm/patterns/register_vesk_patterns.h"
#include "data/display/display_modes.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/register_variable_classes.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/variables/stub_services.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
// The scales agree with each other: a raw 1000 gives 1 mm, 0.001 m and about 0.0394 in.
const char kUnits[] =
    "[D /Units [A [D /UUID 1 /UnitName 'Position' "
    "/ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5 "
    "/MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 "
    "/SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6]]]";
}  // namespace

// device_ is the last member declared, so SetUpDevice finds every other member constructed. Inside
// it device_ is not bound yet, which rules out the helpers that rely on it, such as Service()
// without an argument.
VariableFixture::VariableFixture() : device_(SetUpDevice()) {}

VariableFixture::~VariableFixture() {
  DisplayModes = TDisplayModes();
  VeskClient = nullptr;
  ParameterManager = nullptr;
  VariableManager = nullptr;
  UnitManager = nullptr;
}

TDevice& VariableFixture::SetUpDevice() {
  units_.SetUnitSystem(usMetric);
  UnitManager = &units_;
  RegisterVariableClasses(variables_);
  VariableManager = &variables_;
  RegisterParameterClasses(parameters_);
  ParameterManager = &parameters_;
  RegisterVeskPatterns(vesk_client_);
  VeskClient = &vesk_client_;
  settings_.Load(TDataStorage::FixturePath("variables/settings.stx"));
  RegisterStubServices(manager_);
  manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
  manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
  manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  TDevice& device = Open("Drive", "SERVICE", "BOX1");
  // A fatal ASSERT needs a function that returns void, so a failed start is only recorded here.
  EXPECT_TRUE(Start(device));
  return device;
}

TDevice& VariableFixture::Open(const std::string& profile, const std::string& user,
                               const std::string& name) {
  TDevice& device = manager_.CreateDevice(name, profile);
  device.SetDeviceVar("UserName", user);
  manager_.Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  // The module service's start sequence starts the parameter service.
  if (device.HasService("ParameterService")) {
    device.GetService("ParameterService").SetServiceStatus(ssStarted);
  }
  if (device.HasService("UnitService")) {
    auto& units = dynamic_cast<TUnitService&>(device.GetService("UnitService"));
    units.LoadUnits(As<TSLDictionary>(storage_.Decode(kUnits).Get()));
  }
  return device;
}

// True means that the end callback ran, not that each service came up; a test that cares checks
// the service's own status.
bool VariableFixture::Start(TDevice& device) {
  bool ended = false;
  device.StartupServices([&ended](TDevice&) { ended = true; });
  return PumpUntil(main_.Scheduler(), [&ended] { return ended; });
}

TVariableService& VariableFixture::Service(TDevice& device) const {
  return dynamic_cast<TVariableService&>(device.GetService("VariableService"));
}

TParameterService& VariableFixture::Parameters() const {
  return dynamic_cast<TParameterService&>(device_.GetService("ParameterService"));
}

TDirItem& VariableFixture::DriveSection() {
  if (TDirItem* section = Service().FindDir("100")) return *section;
  return Service().CreateDir("100", "Drive", vkDevice, 0x45);
}

TVarItem& VariableFixture::AddUser(const std::string& type_name, const std::string& fields) {
  TVarItem& item = UserDefined().AddVarItem("", "", vkUserDefined, -1, type_name);
  item.LoadDefinition(As<TSLDictionary>(storage_.Decode("[D " + fields + "]").Get()));
  return item;
}

// The fields must include the UPID, because its decimal text becomes the key: "/UPID 1234" gives
// the key "1234".
TVarItem& VariableFixture::AddDevice(const std::string& type_name, const std::string& fields) {
  // Held in a named reference because record points into it until LoadDefinition is done.
  const TRef<TSLObject> definition = storage_.Decode("[D " + fields + "]");
  const auto& record = As<TSLDictionary>(definition.Get());
  TVarItem& item = DriveSection().AddVarItem(std::to_string(record.GetInteger("UPID")), "",
                                             vkDevice, -1, type_name);
  item.LoadDefinition(record);
  return item;
}

void VariableFixture::RunReady() {
  // The limit of 1000 steps stops a task that keeps making itself ready from hanging the test.
  for (int steps = 0; main_.Scheduler().ReadyCount() > 0 && steps < 1000; ++steps) {
    main_.Scheduler().RunStep();
  }
}

std::vector<std::string> VariableFixture::LinesAfter(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : debug_.Lines()) {
    if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

}  // namespace tav::test
