/*
 * Fills the simulated drive's memory and runs a test's check inside the program's window once that
 * drive has been logged in to and read. The constructor first gives each matching record of the
 * motor tree a zero or empty value and then sets the few values the tests rely on. WithWizard logs
 * in, lets the window settle, reads the parameters through ReadTree and hands over the program's
 * wizard with the drive. A test that needs other drive values must set them in the memory before
 * it calls WithWizard.
 */
#include "tests/tools/motor_wizard/mot_wiz_drive_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <utility>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "script/paths/program_path.h"
#include "tests/app/program_run.h"

namespace tav::test {

// Low byte first: 2500 is 0x09C4 and becomes the bytes C4 09.
std::string Word(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Low word first, so 100000, 0x000186A0, becomes A0 86 01 00. The unsigned copy keeps the shift
// free of the sign for negative values.
std::string Long(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return Word(static_cast<uint16_t>(bits & 0xFFFF)) + Word(static_cast<uint16_t>(bits >> 16));
}

MotWizDriveFixture::MotWizDriveFixture() : TreeAppFormFixture({"MotWiz_T1_V1"}) {
  // Every other value of the tree at zero, so that the login reads the whole tree.
  std::ifstream tree(TProgramRun::ProgramFolder() + "Firmware/motor/MotWiz_T1_V1.IN2");
  const std::string text{std::istreambuf_iterator<char>(tree), {}};
  // Captures the value type and the decimal UPID of a record; records of other types are passed
  // over and get no value.
  const std::regex record(R"(\[R @(SInt32|UInt16|String) \[A (\d+) )");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
       match != std::sregex_iterator(); ++match) {
    const std::string type = (*match)[1];
    drive_.Memory().SetParameter(static_cast<uint16_t>(std::stoi((*match)[2])),
                                 type == "SInt32" ? Long(0) : type == "UInt16" ? Word(0) : "");
  }
  // These follow the loop because it would set them back to zero. Lengths are held in micrometres
  // and currents in milliamperes: 100000 is 0.1 m, 2500 is 2.5 A.
  drive_.Memory().SetParameter(1000, "BOX1");
  drive_.Memory().SetParameter(6220, "LinA");
  drive_.Memory().SetParameter(1370, Word(4));
  drive_.Memory().SetParameter(1371, Word(2));
  drive_.Memory().SetParameter(1417, Word(1));
  drive_.Memory().SetParameter(2101, Long(100000));
  drive_.Memory().SetParameter(2102, Word(2500));
  drive_.Memory().SetParameter(2103, Word(0));
  drive_.Memory().SetParameter(2104, "S9");
  drive_.Memory().SetParameter(2110, Word(3));
}

void MotWizDriveFixture::WithWizard(
    const std::function<void(TMotWizManager&, TDevice&)>& check) {
  LoginThen("service", "s2", [check](TTreeAppForm& window) {
    Settle(window);
    TDevice& device = *window.CurrentDevice();
    ReadTree(dynamic_cast<TParameterService&>(device.GetService("ParameterService")));
    ASSERT_NE(MotWizManager, nullptr);
    // The definition's procedures read items it does not declare; they have tests of their own.
    for (const char* name : {"CalculateMotorProperty", "CalculateStrokeRange"}) {
      MotWizManager->Procedures.Find(name)->Procedure = [](TMotWizManager&) {};
    }
    check(*MotWizManager, device);
  });
}

void MotWizDriveFixture::ReadTree(TParameterService& service) {
  TServiceClient client;
  bool started = false;
  bool done = false;
  client.OnRequest = [&](TServiceClient& served) {
    // A repeated request must not build the batch a second time.
    if (std::exchange(started, true)) return;
    service.PrepareUpdate(served);
    service.IterateAll([&](TParameter& node, bool&) { service.ParameterUpdate(node, served); });
    service.ExecuteUpdate(served);
  };
  // Marks the batch as done and releases the provider, which ends the wait below. The wait also
  // keeps the locals alive that both handlers capture by reference.
  client.OnNotify = [&](TDeviceService*, TServiceClient& served) {
    done = true;
    served.Release();
  };
  client.Connect(service.Provider());
  client.Request();
  RunUntil([&done] { return done; });
}

std::string MotWizDriveFixture::Motors(const std::string& name) {
  return ProgramPath(TProgramRun::ProgramFolder() + "Motors/" + name);
}

}  // namespace tav::test
