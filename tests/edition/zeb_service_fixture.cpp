/*
 * Builds a simulated drive with the configurator service on top and a window client that watches
 * it. The constructor registers the services and fills the drive's memory before a test opens a
 * device; OpenZeb then starts one and connects the window. Tests act on the service, wait in
 * Settle and read what reached the drive through AllRequests or TableRequests, which share one
 * read position.
 */
#include "tests/edition/zeb_service_fixture.h"

#include "data/variables/register_variable_classes.h"
#include "device/devices/device.h"
#include "device/language/program_languages.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/sim/drive_trees.h"
#include "tests/support/hex_text.h"

namespace tav::test {

namespace {
void ProvideTree(sim::DriveMemory& memory, const std::string& path) {
  const TRef<TSLStorageObject> tree = CurrentStorageManager().GetObjectForReading(path);
  sim::ProvideDefaults(memory, As<TSLDictionary>(tree->GetData()));
}

// Lowest byte first: 12345 is 0x3039, so at width 4 it gives 39 30 00 00.
std::string BytesLE(int64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}
}  // namespace

ZebServiceFixture::ZebServiceFixture() {
  manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  manager_.RegisterDeviceService("ZebConfiguratorService",
                                 ServiceClassOf<TZebConfiguratorService>());
  RegisterVariableClasses(variables_);
  // The global points into this fixture, so the destructor has to clear it.
  VariableManager = &variables_;
  units_.SetUnitSystem(usSI);
  languages_.LoadFromText(
      "FILETYPE;LANGUAGEDEFFILE\nFORMATVERSION;1\nKEY;COMMENT;LANGUAGE:English\n"
      "ZebRuvNotStartedAtLogin;;Start the firmware?\n",
      "zeb");
  sim::DriveMemory& memory = line_.drive.Memory();
  memory.AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "Zeb_C1_V1S0"));
  memory.AddInfoNode(0x1200, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 2, "DrvMc_T1_V1"));
  ProvideTree(memory, DataPath("program/Firmware/zeb/Zeb_C1_V1S0.IN2"));
  memory.SetParameter(6100, std::string(32, '\0'));
  // Zeros go in first; run after the lines below, this loop would overwrite any key they share.
  for (const int32_t key : TZebLiveData::kVariables) SetVariable(static_cast<uint16_t>(key), 0);
  SetVariable(6006, 8 * 256);     // enabled
  SetVariable(6005, 1 << 11);     // homed
  SetVariable(6007, 12345, 4);    // 12.345 mm
  SetVariable(6048, 0, 4);
  SetVariable(6049, 0x3C23, 4);   // the drive's last command counted 3
  line_.drive.SetCommand(sim::DriveEditionTable::kCommand, [this](const std::string& request) {
    return std::optional<std::string>(table_.Answer(request));
  });
  window_.OnUpdate = [this](TServiceClient&) {
    // An update may arrive while no device exists, and index 0 would then be invalid.
    if (manager_.GetDeviceCount() == 0) return;
    // The change bits are kept for each update, so a test can check what the window was told to
    // refresh.
    updates_.push_back(Zeb(manager_.GetDeviceAtIndex(0)).ChangeBits());
  };
  window_.OnRequest = [](TServiceClient& client) { client.Release(); };
}

ZebServiceFixture::~ZebServiceFixture() {
  // The window lets go of the provider before the devices, and the services they own, are
  // destroyed.
  window_.Disconnect();
  while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
  VariableManager = nullptr;
}

void ZebServiceFixture::SetVariable(uint16_t key, int64_t value, int width) {
  line_.drive.Memory().SetParameter(key, BytesLE(value, width));
}

// The status word is set before the drive opens, so the start already sees it. After a failed
// start the device is still returned, but the window stays unconnected.
TDevice& ZebServiceFixture::OpenZeb(const std::string& profile, uint16_t status_word) {
  SetWords(status_word);
  TDevice& device = OpenDrive(profile);
  if (DriveStarted() && Zeb(device).GetServiceStatus() == ssStarted) {
    window_.Connect(Zeb(device).Provider());
  }
  return device;
}

// Live reading counts as settled, since a watching window can keep it going. The latch and the
// provider are checked too, because an idle worker may still have an update to deliver.
bool ZebServiceFixture::Settle(TDevice& device) {
  TZebConfiguratorService& zeb = Zeb(device);
  return PumpUntil([&] {
    return (zeb.State() == TZebConfiguratorService::wsIdle ||
            zeb.State() == TZebConfiguratorService::wsLiveRead) &&
           zeb.Latch() == 0 && !zeb.Provider().UpdatePending() &&
           zeb.Provider().State() == psIdle;
  });
}

// Returns only the requests since the last call, as hex text, and moves the position past them.
std::vector<std::string> ZebServiceFixture::AllRequests() {
  const std::vector<std::string> requests = line_.drive.Requests();
  std::vector<std::string> taken;
  for (size_t i = requests_seen_; i < requests.size(); ++i) taken.push_back(Hex(requests[i]));
  requests_seen_ = requests.size();
  return taken;
}

// Keeps requests whose first byte is 94 and cuts that byte and its separator; a bare 94 gives an
// empty string. The other new requests are used up as well, so a later AllRequests does not return
// them.
std::vector<std::string> ZebServiceFixture::TableRequests() {
  std::vector<std::string> table;
  for (const std::string& request : AllRequests()) {
    if (request.rfind("94", 0) == 0) table.push_back(request.size() > 3 ? request.substr(3) : "");
  }
  return table;
}

}  // namespace tav::test
