/*
 * Runs devices against the simulated drive and makes their asynchronous runs look synchronous to a
 * test. The constructor puts the service class, message box handler, language table and vendor
 * data in place before a device can need them. A device is created with its variables first and
 * its services last; a start, stop or change to offline then steps the main scheduler until the
 * device calls back. The requests the drive has seen are handed out in portions, by an index kept
 * across devices.
 */
#include "tests/device/vesk/vesk_service_fixture.h"

#include "device/model/model_item.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/support/build_paths.h"
#include "tests/support/hex_text.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
void AddSection(TVendorData& vendor, const std::string& name,
                const std::map<std::string, std::string>& texts) {
  auto section = MakeRef<TSLDictionary>();
  for (const auto& [key, text] : texts) section->SetString(key, text);
  vendor.Registry().Root().AddObject(name, section.Get());
}
}  // namespace

VeskServiceFixture::VeskServiceFixture() {
  manager_.RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
  // Each box is answered with OK at once, so no run waits for a user, and its text is kept for the
  // test.
  SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
    boxes_.push_back(text);
    return static_cast<int>(mrOk);
  });
  languages_.LoadFromFile(ProgramPath(std::string(kTestDataFolder) + "/language/LanguageDef.csv"));
  LanguageManager = &languages_;
  AddSection(vendor_, "ProductInfos", {{"ProgramName", "Revuzaviz"}, {"ProgramVersion", "2.5"}});
  AddSection(vendor_, "CompanyInfos", {{"HomePage", "www.tavrio.example"}});
  VendorData = &vendor_;
}

VeskServiceFixture::~VeskServiceFixture() {
  // The globals point at members and the handler captures this object, so all three are withdrawn
  // before the members go.
  VendorData = nullptr;
  LanguageManager = nullptr;
  SetMessageDlgHandler(nullptr);
}

TDevice& VeskServiceFixture::Login(const std::string& user, const std::string& password,
                                   const std::map<std::string, std::string>& variables,
                                   const std::string& profile) {
  TDevice& device = Create(user, password, variables, profile);
  // The outcome is stored because the device is what is returned; a test asks Started() before it
  // relies on the login.
  start_ended_ = Start(device);
  return device;
}

TDevice& VeskServiceFixture::Create(const std::string& user, const std::string& password,
                                    const std::map<std::string, std::string>& variables,
                                    const std::string& profile) {
  TDevice& device = manager_.CreateDevice("BOX1", profile);
  device.SetDeviceVar("PortName", "COM1");
  device.SetDeviceVar("UserName", user);
  device.SetDeviceVar("Password", password);
  // These come after the three fixed variables so that a test can replace one: {"PortName",
  // "OVP2"} overrides "COM1".
  for (const auto& [name, value] : variables) device.SetDeviceVar(name, value);
  manager_.Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  return device;
}

bool VeskServiceFixture::Start(TDevice& device, bool time_out) {
  return RunUntilCalledBack([&device](TDevice::TCallback done) { device.StartupServices(done); },
                            time_out);
}

bool VeskServiceFixture::ShutDown(TDevice& device, bool time_out) {
  return RunUntilCalledBack([&device](TDevice::TCallback done) { device.ShutDownServices(done); },
                            time_out);
}

bool VeskServiceFixture::ChangeToOffline(TDevice& device, bool with_logout) {
  return RunUntilCalledBack(
      [&](TDevice::TCallback done) { device.ChangeToOffline(with_logout, done); }, false);
}

bool VeskServiceFixture::RunUntilCalledBack(const std::function<void(TDevice::TCallback)>& run,
                                            bool time_out) {
  bool ended = false;
  run([&ended](TDevice&) { ended = true; });
  return PumpUntil(
      main_.Scheduler(),
      [&] {
        // Each check of the condition moves the clock on by one whole reply time, so a request
        // without an answer expires instead of holding the run until the wait limit.
        if (time_out) clock_.Advance(line_.server.Timeouts().reply_ms);
        return ended;
      },
      kDriveServicesWaitMs);
}

std::vector<std::string> VeskServiceFixture::TakeRequests(size_t count) {
  // The drive's log keeps growing, so the goal is a total: with 5 requests taken and a count of 2,
  // it waits for the seventh.
  line_.drive.WaitForRequests(requests_taken_ + count);
  const std::vector<std::string> requests = line_.drive.Requests();
  std::vector<std::string> taken;
  for (size_t i = requests_taken_; i < requests.size(); ++i) taken.push_back(Hex(requests[i]));
  // Counts what was copied, not what was asked for: extra requests are handed out now, and one
  // that arrives after the copy is left for the next call.
  requests_taken_ = requests.size();
  return taken;
}

}  // namespace tav::test
