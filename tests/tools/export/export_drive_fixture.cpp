/*
 * Sets up a simulated drive for the export tests and runs checks on it. The constructor fills the
 * drive's memory before a test logs in; WithDrive then logs in, waits until the parameters and
 * variables have arrived, and hands the device's services to the check.
 */
#include "tests/tools/export/export_drive_fixture.h"

#include <fstream>
#include <iterator>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_system.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "tests/sim/drive_memory.h"
#include "tests/support/build_paths.h"

namespace tav::test {

namespace {

// Low byte first: 1500 is 05DCh and becomes the bytes DC 05.
std::string Word(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}  // namespace

ExportDriveFixture::ExportDriveFixture()
    : TreeAppFormFixture({"Export_T1_V1", "ExportApp_T1_V1"}) {
  sim::DriveMemory& memory = drive_.Memory();
  // Only the first pair names its type; the list's element type is deduced from it and the other
  // braces convert to it.
  for (const auto& [upid, text] : {std::pair<uint16_t, const char*>{1000, "BOX1"},
                                   {1300, "Basic OS"},
                                   {1340, "Motion"},
                                   {256, "Axis one"},
                                   {8192, "ABCDE"},
                                   {12291, "std"}}) {
    memory.SetParameter(upid, text);
  }
  for (const auto& [upid, value] : {std::pair<uint16_t, uint16_t>{1377, 3},
                                    {4660, 1500},
                                    {4661, 1200},
                                    {4662, 1},
                                    {4663, 1},
                                    {4669, 7},
                                    {4672, 5},
                                    {4673, 9},
                                    {12288, 0},
                                    {12289, 10},
                                    {12290, 1},
                                    {12295, 1}}) {
    memory.SetParameter(upid, Word(value));
  }
  // This value is a single byte, so it does not go through Word.
  memory.SetParameter(4666, std::string(1, '\x02'));
}

void ExportDriveFixture::WithDrive(
    std::function<void(TParameterService&, TVariableService&)> check) {
  LoginThen("service", "s2", [this, check](TTreeAppForm& window) {
    Settle(window);
    TDevice* device = window.CurrentDevice();
    if (!device) return;
    auto& parameters = dynamic_cast<TParameterService&>(device->GetService("ParameterService"));
    // The order of the conditions matters: the service has to exist before it is asked for its
    // folders, and parameter 12295 has to be found before IsValid is called on it. Until all hold,
    // the message loop keeps running.
    RunUntil([&] {
      return device->HasService("VariableService") &&
             dynamic_cast<TVariableService&>(device->GetService("VariableService")).GetDirCount() >=
                 2 &&
             parameters.GetParameter(12295) && parameters.GetParameter(12295)->IsValid();
    });
    // Set only around the check, so window_ is null before the drive is ready and again
    // afterwards.
    window_ = &window;
    check(parameters, dynamic_cast<TVariableService&>(device->GetService("VariableService")));
    window_ = nullptr;
  });
}

void ExportDriveFixture::SetRaw(TParameter& node, int64_t raw) {
  node.SetRawValue(usMetric, raw);
  node.ApplyValue();
}

std::string ExportDriveFixture::GoldenFile(const std::string& name) {
  return std::string(kTestDataFolder) + "/export/" + name;
}

std::string ExportDriveFixture::ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The path is part of the text, so two different missing files do not compare equal.
  if (!file) return "(missing " + path + ")";
  // The empty braces make the end-of-stream iterator.
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace tav::test
