// The curve service of a drive that the program opened: a SERVICE login on "COM3" leads to the
// drive simulator running the motion module, whose curve block the curve scripts of the program
// folder read and write.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "curves/data/curve.h"
#include "curves/data/curve_image.h"
#include "curves/service/curve_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_curves.h"
#include "tests/sim/simulated_drive.h"

namespace tav {
namespace {

using Names = std::vector<std::string>;

constexpr uint8_t kBlockWrite = 0x31;

// A curve's info image and setpoints as the drive keeps them: time curve type 11, 4-byte
// setpoints.
std::string Image(int id, const std::string& name, const std::vector<int32_t>& setpoints) {
  std::string bytes;
  const auto put = [&bytes](int64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(70, 2);
  put(11 << 8, 2);
  put(static_cast<int64_t>(setpoints.size()), 2);
  put(4, 2);
  std::string text = name;
  text.resize(22, '\0');
  bytes += text;
  put(id, 2);
  put(200000, 4);  // 0.2 s
  put(4, 2);
  put(5, 2);
  put(0, 2);
  for (int par = 0; par < 7; ++par) put(par == 2 ? -3 : 0, 4);
  for (int32_t setpoint : setpoints) put(setpoint, 4);
  return bytes;
}

class TreeAppFormCurvesTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormCurvesTest() : TreeAppFormFixture(std::vector<std::string>{}) {
    sim::SimulatedDrive::SetUp(drive_,
                               test::TProgramRun::ProgramFolder() + "Firmware/curves/Motion_T1_V1.IN2");
    drive_.Memory().SetParameter(1000, "BOX1");
    // Online, its firmware running, the motion-control part installed.
    drive_.Memory().SetStatusWords({0x8000 | sim::DriveMemory::kFirmwareRunning |
                                        sim::DriveMemory::kFirmwareBits,
                                    0, 0, 0});
  }

  // After the login, once the curve service has ended its start, check runs with it.
  void WithService(const std::function<void(TCurveService&)>& check) {
    LoginThen("service", sim::SimulatedDrive::kServicePassword, [check](TTreeAppForm& window) {
      Settle(window);
      auto& service =
          dynamic_cast<TCurveService&>(window.CurrentDevice()->GetService("CurveService"));
      RunUntil([&] { return service.GetServiceStatus() >= ssStarted && service.IsIdle(); });
      check(service);
    });
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
  static Names DownloadNames(const TCurveService& service) {
    Names names;
    for (int32_t i = 0; i < service.GetDownloadCurveCount(); ++i) {
      names.push_back(service.GetDownloadCurve(i)->GetCurveName());
    }
    return names;
  }
  // A new curve of the service's drive with the ID and setpoints, at the end of the download
  // list.
  static TCurve& AddDownloadCurve(TCurveService& service, int id, const std::string& name,
                                  const std::vector<int32_t>& setpoints) {
    const TCurve& model = *service.GetDownloadCurve(0);
    auto curve = std::make_unique<TCurve>(service.Device().Manager().Model());
    curve->SetObjType(model.GetObjType());
    curve->SetDataOffset(70);
    curve->SetDataTypeSize(4);
    curve->SetXDimUUID(4);
    curve->SetYDimUUID(5);
    curve->SetName(name);
    curve->SetCurveName(name);
    curve->SetID(id);
    for (int32_t setpoint : setpoints) curve->AddRawValue(setpoint);
    TCurve& added = *curve;
    service.InsertDownloadCurve(std::move(curve), service.GetDownloadCurveCount());
    return added;
  }
  static void Download(TCurveService& service) {
    bool done = false;
    service.StartDownload(false, [&done](TCurveService&) { done = true; });
    RunUntil([&] { return done && service.IsIdle(); });
  }

  sim::DriveCurveBlock block_;
};

TEST_F(TreeAppFormCurvesTest, TheStartUploadsTheDrivesCurvesInIDOrder) {
  block_.Seed(drive_.Memory(), {Image(7, "Lift", {0, 50, 100}), Image(1, "Feed", {5, -5}),
                                Image(3, "Return", {100, 60, 20, 0})});
  WithService([](TCurveService& service) {
    EXPECT_EQ(static_cast<int>(service.GetServiceStatus()), static_cast<int>(ssStarted));
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Return", "Lift"}));
    const TCurve& lift = *service.GetDownloadCurve(2);
    EXPECT_TRUE(lift.GetDownloaded());
    EXPECT_FALSE(lift.Changed());
    EXPECT_EQ(lift.GetID(), 7);
    EXPECT_EQ(lift.GetRawWizardPar(2), -3);
    EXPECT_EQ(service.GetDownloadCurve(0)->GetLastRawValue(), -5);
    EXPECT_TRUE(service.AllCurvesDownloaded());
  });
}

TEST_F(TreeAppFormCurvesTest, AReaderThatFailsLeavesTheServiceInErrorAndHidden) {
  block_.Seed(drive_.Memory(), {Image(1, "Feed", {5, -5})});
  drive_.Memory().SetRam(block_.start, "\xF0\xFF");  // the first curve past the block's end
  WithService([](TCurveService& service) {
    EXPECT_EQ(static_cast<int>(service.GetServiceStatus()), static_cast<int>(ssError));
    EXPECT_FALSE(service.ModelItem().GetVisible());
    EXPECT_EQ(service.GetDownloadCurveCount(), 0);
  });
}

TEST_F(TreeAppFormCurvesTest, ADownloadPutsTheImagesInTheDriveAndAnUploadGivesThemBack) {
  block_.Seed(drive_.Memory(), {Image(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    AddDownloadCurve(service, 1, "Sine", {0, 70710, 100000, 70710, 0, -70710, -100000});
    std::vector<int32_t> ramp;
    for (int32_t point = 0; point <= 1000; ++point) ramp.push_back(point * 1000);
    AddDownloadCurve(service, 9, "Ramp", ramp);
    AddDownloadCurve(service, 101, "Spare", {1, 2});  // no ID the drive knows: not sent
    const auto image = [&service](int32_t index) {
      const TCurve& curve = *service.GetDownloadCurve(index);
      return InfoImage(curve) + DataImage(curve);
    };
    const std::vector<std::string> sent = {image(1), image(0), image(2)};  // IDs 1, 2, 9
    Download(service);
    const std::vector<std::string> held = block_.Curves(drive_.Memory());
    ASSERT_EQ(held.size(), 3U);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(held[i] == sent[i]) << i;
    const std::vector<std::string> requests = drive_.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) {
                              return request.rfind(std::string("\x90\x0D", 2), 0) == 0;
                            }),
              1);
    EXPECT_TRUE(service.GetDownloadCurve(1)->GetDownloaded());
    EXPECT_FALSE(service.GetDownloadCurve(3)->GetDownloaded());

    service.StartUpload(false);
    RunUntil([&] { return service.IsIdle(); });
    EXPECT_EQ(DownloadNames(service), (Names{"Sine", "Feed", "Ramp"}));
    for (int32_t i = 0; i < 3; ++i) {
      const TCurve& curve = *service.GetDownloadCurve(i);
      EXPECT_TRUE(InfoImage(curve) + DataImage(curve) == held[static_cast<size_t>(i)]) << i;
    }
  });
}

TEST_F(TreeAppFormCurvesTest, ARefusedBlockWriteShowsItsErrorAndMarksNothing) {
  block_.Seed(drive_.Memory(), {Image(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    AddDownloadCurve(service, 1, "Sine", {0, 70710, 100000});
    drive_.SetRefusedAt(kBlockWrite, 1, 0x05);
    run_.dialogs.ExpectMessage("CurveWriter: writing the curves of BOX1 ended with result", mrOk);
    Download(service);
    RunUntil([this] { return run_.dialogs.Verify().empty(); });
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Sine"}));
    EXPECT_FALSE(service.GetDownloadCurve(1)->GetDownloaded());
    EXPECT_EQ(block_.Curves(drive_.Memory()).size(), 1U);
  });
}

}  // namespace
}  // namespace tav
