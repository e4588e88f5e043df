// The control panel service on the simulated drive: its start, the cyclic reading, the requests
// and what they write, and the motion command it sends.
#include "drive/control_panel/control_panel_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/services/service_client.h"
#include "device/status/status_service.h"
#include "runtime/msg_dlg_types.h"
#include "tests/drive/control_panel_fixture.h"
#include "script/paths/program_path.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/menu.h"

namespace tav {
namespace {

using ControlPanelServiceTest = test::ControlPanelFixture;

TEST_F(ControlPanelServiceTest, StartsWithTheFirstCommandAndTheDrivesBindings) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    ASSERT_NE(service.CurrentCommand(), nullptr);
    EXPECT_EQ(service.CurrentCommand()->Name, "Move To Position");
    EXPECT_EQ(service.Header(), 0x0110u);
    EXPECT_EQ(service.GetHeaderCaption(), "011xh: Move To Position");
    std::vector<int64_t> defaults;
    for (const TMotionCmdParValue& value : service.ParameterValues()) defaults.push_back(value.Value);
    // 0.01 m in µm; 1 m/s, 10 m/s2 and 10 m/s3 divided by the scales 10, 100 and 1000.
    EXPECT_EQ(defaults, (std::vector<int64_t>{10000, 100000, 10000, 10}));
    EXPECT_EQ(service.ParamWordCount(), 8);
    EXPECT_EQ(service.GetControlBitName(2), "Safety Volt. Enable");
    EXPECT_EQ(service.GetControlBitName(5), "Reserved");
    EXPECT_EQ(service.GetStatusBitName(11), "Motor Homed");
    EXPECT_EQ(service.GetWarnBitName(0), "Motor hot");
    EXPECT_EQ(service.GetFlagSourceText(0), "......Interface");
    EXPECT_EQ(service.GetFlagSourceText(3), "......Digital Input X4.7 (inverted)");
    EXPECT_EQ(service.GetFlagSourceText(5), "......No Source Specified");
    EXPECT_EQ(service.GetIOLineCount(), 9);
    EXPECT_EQ(service.GetIOLineLabel(0), "X4.11 ");
    EXPECT_EQ(service.Catalogue().FindMotionCmd(2, 1)->Properties().GetInfoText("English"),
              "Writes 17C0h (Controller hours) of the drive.");
  });
}

TEST_F(ControlPanelServiceTest, ReadsOneVariablePerTurnInItsOrderOnlyWhileAWindowIsConnected) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    const size_t before = CyclicReads().size();
    RunTicksFor(400);
    EXPECT_EQ(CyclicReads().size(), before);
    window_client_.Connect(service.Provider());
    RunTicksUntil([&] { return service.ValuesValid(); });
    const std::vector<uint16_t> reads = CyclicReads();
    std::vector<uint16_t> cyclic(reads.begin() + static_cast<std::ptrdiff_t>(before),
                                 reads.end());
    std::vector<uint16_t> expected;
    for (int32_t i = 0; i < service.CyclicCount(); ++i) {
      expected.push_back(static_cast<uint16_t>(std::stoi(service.CyclicKey(i))));
    }
    EXPECT_EQ(cyclic, expected);
    EXPECT_EQ(expected.size(), 23u);  // fifteen fixed places and eight IO words
    EXPECT_EQ(service.StatusWord, 0x0800);
    EXPECT_EQ(service.LogicSupplyText, "240.00");
    EXPECT_EQ(service.ForceFactorText, "0.00");
    window_client_.Disconnect();
  });
}

// A round in which one variable could not be read keeps every shadow as the last whole round left
// it; the next whole round takes the drive's values.
TEST_F(ControlPanelServiceTest, ARoundWithAnInvalidValueKeepsEveryShadow) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    window_client_.Connect(service.Provider());
    RunTicksUntil([&] { return service.ValuesValid(); });
    ASSERT_EQ(service.StatusWord, 0x0800);
    ASSERT_EQ(service.ForceFactorText, "0.00");
    // The motor no longer homed and a warning, read in rounds whose warn word is refused twice.
    drive_.Memory().SetParameter(6005, std::string("\x00\x00", 2));
    drive_.Memory().SetParameter(6013, std::string("\x01\x00", 2));
    drive_.Memory().SetParameterErrors(6013, 0x05, 2);
    RunTicksUntil([&] { return !service.ValuesValid(); });
    EXPECT_EQ(service.StatusWord, 0x0800);
    EXPECT_EQ(service.WarnWord, 0);
    EXPECT_EQ(service.ForceFactorText, "0.00");
    RunTicksUntil([&] { return service.ValuesValid(); });
    EXPECT_EQ(service.StatusWord, 0);
    EXPECT_EQ(service.WarnWord, 1);
    EXPECT_EQ(service.ForceFactorText, "Motor not homed!");
    window_client_.Disconnect();
  });
}

// While the firmware stands still nothing is read, and at every idle wait the interface word
// returns to its default and the override mask to the bits forced by parameter.
TEST_F(ControlPanelServiceTest, AStoppedFirmwareResetsTheShadowsEveryIdleWait) {
  drive_.Memory().SetParameter(5101, std::string("\x01\x00", 2));  // bit 1 forced
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    Operate();
    ASSERT_TRUE(service.IsOverrideEnabled(0));
    drive_.Memory().SetStatusWords({0x8000, 0, 0, 0});  // online, the firmware stopped
    RunTicksUntil([&] { return !service.FirmwareRunning() && !service.IsPCInterfaceEnabled(); });
    EXPECT_EQ(service.OverrideMask, 0x0002);
    EXPECT_FALSE(service.ValuesValid());
    const size_t reads = CyclicReads().size();
    for (int wait = 0; wait < 3; ++wait) {
      service.InterfaceWord = 0x10;
      service.OverrideMask = 0x00FF;
      RunTicksUntil([&] { return service.InterfaceWord == 0; });
      EXPECT_EQ(service.OverrideMask, 0x0002) << wait;
    }
    EXPECT_EQ(CyclicReads().size(), reads);
    EXPECT_EQ(service.RequestState(), 0);
    window_client_.Disconnect();
  });
}

TEST_F(ControlPanelServiceTest, RequestsWriteTheirValues) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    window_client_.Connect(service.Provider());
    RunTicksUntil([&] { return service.ValuesValid(); });

    service.SetOverrideValueBit(3);
    Served();
    EXPECT_EQ(Writes(6004), (std::vector<std::string>{std::string("\x08\x00", 2)}));

    service.EnableOverride(2);
    Served();
    EXPECT_EQ(Writes(6004).back(), std::string("\x08\x00", 2));  // bit 2 of the control word: 0
    EXPECT_EQ(Writes(6001), (std::vector<std::string>{std::string("\x04\x00", 2)}));

    service.EnablePCInterface();
    Served();
    EXPECT_EQ(Writes(6020), (std::vector<std::string>{std::string("\x10\x00", 2)}));

    service.ToggleForceMask(8);  // X4.3, bit 0 of the input force mask
    Served();
    EXPECT_EQ(Writes(6062), (std::vector<std::string>{std::string("\x01\x00", 2)}));

    // Two like requests during one sequence: only the last bit is served.
    const size_t writes = Writes(6004).size();
    service.ReadCommand();
    service.SetOverrideValueBit(3);
    service.SetOverrideValueBit(5);
    Served();
    ASSERT_EQ(Writes(6004).size(), writes + 1);
    EXPECT_EQ(Writes(6004).back(), std::string("\x28\x00", 2));
    window_client_.Disconnect();
  });
}

TEST_F(ControlPanelServiceTest, ASendWritesTheCommandOnlyWithAChangedCount) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    Operate();
    service.SelectCommand(1);
    service.SetCountNibble(5);
    EXPECT_EQ(service.Header(), 0x0215u);
    service.SendCommand();
    Served();
    EXPECT_EQ(Writes(6048), (std::vector<std::string>{std::string("\x15\x02\x00\x00", 4)}));
    EXPECT_EQ(drive_.Memory().Parameter(6049), std::string("\x15\x02\x00\x00", 4));
    EXPECT_EQ(service.LastDriveHeader(), 0x0215u);

    run_.dialogs.ExpectMessage(
        "Count Nibble not changed !\r\rThe actual Count Nibble value is 5h. The Count Nibble "
        "value of the command you want to send must differ from this value (at least one of the "
        "four toggle bits must change).\rYou can either select the Auto Increment Count Nibble "
        "flag (PC Software will toggle for you) or change the Count Nibble value manually. "
        "Please consider when sending motion commands over fieldbus interface the sender (PLC, "
        "IPC) has to change the Count Nibble value for each new command.",
        mrOk);
    service.SendCommand();
    Served();
    EXPECT_EQ(Writes(6048).size(), 1u);

    // "+10 mm" with the count counted on.
    service.SetAutoIncrementOn();
    service.SetIncrementCommand(100000);
    EXPECT_EQ(service.Header(), 0x0115u);
    const std::string position = drive_.Memory().Parameter(6007);
    service.SendIncrementCommand();
    Served();
    EXPECT_EQ(Writes(6048).back(), std::string("\x16\x01\x00\x00", 4));
    EXPECT_NE(drive_.Memory().Parameter(6007), position);
    window_client_.Disconnect();
  });
}

// The drive starts a command when its header arrives, with the parameter bytes it holds then:
// each step moves the axis by its own distance, not by the one sent before it.
TEST_F(ControlPanelServiceTest, ACommandsParameterBytesReachTheDriveBeforeItsHeader) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    Operate();
    service.SetAutoIncrementOn();
    const auto position = [this] {
      const std::string bytes = drive_.Memory().Parameter(6007);
      uint32_t value = 0;
      for (size_t i = bytes.size(); i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[i]);
      return static_cast<int32_t>(value);
    };
    for (const int32_t step : {100000, -25000, 7}) {
      const int32_t before = position();
      service.SetIncrementCommand(step);
      service.SendIncrementCommand();
      Served();
      EXPECT_EQ(position(), before + step) << step;
    }
    std::vector<uint16_t> written;
    for (const std::string& request : drive_.Requests()) {
      if (request.size() < 4 || static_cast<uint8_t>(request[0]) != 0x89) continue;
      const auto upid = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                              static_cast<uint8_t>(request[3]) << 8);
      if (upid == 6100 || upid == 6048) written.push_back(upid);
    }
    EXPECT_EQ(written, (std::vector<uint16_t>{6100, 6048, 6100, 6048, 6100, 6048}));
    window_client_.Disconnect();
  });
}

TEST_F(ControlPanelServiceTest, ASendIsRefusedUnlessTheDriveCanTakeIt) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    // No window: the values are not valid.
    service.SendCommand();
    EXPECT_EQ(service.RequestState(), 0);
    window_client_.Connect(service.Provider());
    RunTicksUntil([&] { return service.ValuesValid(); });
    // The PC interface is off.
    service.SendCommand();
    service.SendIncrementCommand();
    Served();
    EXPECT_TRUE(Writes(6048).empty());
    EXPECT_TRUE(Writes(6100).empty());
    window_client_.Disconnect();
  });
}

// A guest may watch but not write: no request of the window reaches the drive.
TEST_F(ControlPanelServiceTest, AGuestsWritingRequestsAreRefused) {
  LoginThen("guest", "", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    const std::vector<std::function<void()>> requests{
        [&] { service.SetOverrideValueBit(3); }, [&] { service.ClearOverrideValueBit(3); },
        [&] { service.EnableOverride(3); },      [&] { service.DisableOverride(3); },
        [&] { service.EnablePCInterface(); },    [&] { service.DisablePCInterface(); },
        [&] { service.SendCommand(); },          [&] { service.SendIncrementCommand(); },
        [&] { service.ToggleForceMask(0); },     [&] { service.ToggleForceValue(0); }};
    for (size_t i = 0; i < requests.size(); ++i) {
      requests[i]();
      EXPECT_EQ(service.RequestState(), 0) << i;
      EXPECT_EQ(service.PendingRequests(), 0) << i;
    }
    for (uint16_t upid : {6001, 6004, 6020, 6048, 6062, 6063}) EXPECT_TRUE(Writes(upid).empty());
  });
}

// A drive whose module names a list of format 8: the increment command takes its 32-bit header.
class ControlPanelFormat8Test : public test::ControlPanelFixture {
 protected:
  ControlPanelFormat8Test() : ControlPanelFixture({"McList_T1_V1"}) {}
};

TEST_F(ControlPanelFormat8Test, TheIncrementCommandCountsOnInTheListsLayout) {
  drive_.Memory().SetParameter(6049, std::string("\x05\x00\x00\x00", 4));
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TControlPanelService& service = ControlPanel();
    EXPECT_EQ(service.Catalogue().FormatVersion(), 8);
    Operate();
    service.SetAutoIncrementOn();
    service.ReadCommand();
    Served();
    service.SetIncrementCommand(100000);
    service.SendIncrementCommand();
    Served();
    EXPECT_EQ(Writes(6048).back(), std::string("\x06\x00\x01\x01", 4));
    window_client_.Disconnect();
  });
}

// A drive whose module names a list the program does not have: the message names the file, the
// service ends in error and offers no entry, and "Motion Commands" says that no reference exists.
class ControlPanelWithoutListTest : public test::ControlPanelFixture {
 protected:
  ControlPanelWithoutListTest() : ControlPanelFixture({"McMiss_T1_V1"}) {}
};

TEST_F(ControlPanelWithoutListTest, TheStartEndsInErrorAndNoReferenceIsWritten) {
  ExpectLogin("service", "s2");
  run_.dialogs.ExpectMessage("MCData\\Missing.csv does not exist!", mrOk);
  after_login_ = [this](TTreeAppForm& window) {
    SettleRings(window);
    RunUntil([] { return ControlPanel().GetServiceStatus() == ssError; });
    EXPECT_FALSE(ControlPanel().ModelItem().GetVisible());
    run_.dialogs.ExpectMessage("The reference document is not available.", mrOk);
    for (int i = 0; i < window.ManualsMenu->Count(); ++i) {
      if (window.ManualsMenu->Items(i)->Caption() == "Motion Commands") {
        window.ManualsMenu->Items(i)->Click();
      }
    }
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    EXPECT_TRUE(desktop.Opened().empty());
  };
  Login(1, {"-NoAuto", "-INIFile:Drive.ini"}, PrepareCOM3);
}

// Manuals > "Motion Commands": the reference of the drive's list, its units in the drive's units.
TEST_F(ControlPanelServiceTest, TheManualsMenuWritesTheMotionCommandReferenceAndOpensIt) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Started(window);
    TMenuItem* reference = nullptr;
    for (int i = 0; i < window.ManualsMenu->Count(); ++i) {
      if (window.ManualsMenu->Items(i)->Caption() == "Motion Commands") {
        reference = window.ManualsMenu->Items(i);
      }
    }
    ASSERT_NE(reference, nullptr);
    reference->Click();
    const std::string file =
        LinuxPath(MainForm->Folders().AppDataDir + "DOC\\RefDoc\\MotionCmdList.htm");
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    EXPECT_EQ(desktop.Opened(), std::vector<std::string>{file});
    EXPECT_EQ(ReadFile(file), ReadFile(DataFile("MotionCmdList.htm")));
  });
}

}  // namespace
}  // namespace tav
