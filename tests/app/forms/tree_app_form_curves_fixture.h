#pragma once

// The curve service of a drive that the program opened: a SERVICE login on "COM3" leads to the
// drive simulator running the motion module, whose curve block the curve scripts of the program
// folder read and write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "curves/data/curve.h"
#include "curves/forms/curve_list_view_form.h"
#include "curves/service/curve_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/services/update_bracket.h"
#include "device/views/application_view.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_curves.h"
#include "tests/sim/drives/simulated_drive.h"

namespace tav::test {

class TreeAppFormCurvesFixture : public testing::Test, public TreeAppFormFixture {
 protected:
  using Names = std::vector<std::string>;

  explicit TreeAppFormCurvesFixture(const sim::DriveLayout& layout = {})
      : TreeAppFormFixture(std::vector<std::string>{}, layout) {
    sim::SimulatedDrive::SetUp(drive_,
                               TProgramRun::ProgramFolder() + "Firmware/curves/Motion_T1_V1.IN2");
    drive_.Memory().SetParameter(1000, "BOX1");
    // Online, its firmware running, the motion-control part installed.
    drive_.Memory().SetStatusWords({0x8000 | sim::DriveMemory::kFirmwareRunning |
                                        sim::DriveMemory::kFirmwareBits,
                                    0, 0, 0});
  }

  // After the login, once the device and its curve service have ended their start, check runs
  // with the service.
  void WithService(const std::function<void(TCurveService&)>& check) {
    LoginThen("service", sim::SimulatedDrive::kServicePassword, [check](TTreeAppForm& window) {
      Settle(window);
      TDevice& device = *window.CurrentDevice();
      auto& service = dynamic_cast<TCurveService&>(device.GetService("CurveService"));
      RunUntil([&] {
        const bool device_started = device.State() == dsStarted || device.State() == dsError;
        return device_started && service.GetServiceStatus() >= ssStarted && service.IsIdle();
      });
      check(service);
    });
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
  // The same with the drive's curve list shown.
  void WithList(const std::function<void(TCurveService&, TCurveListViewForm&)>& check) {
    LoginThen("service", sim::SimulatedDrive::kServicePassword, [check](TTreeAppForm& window) {
      Settle(window);
      auto& service =
          dynamic_cast<TCurveService&>(window.CurrentDevice()->GetService("CurveService"));
      RunUntil([&] { return service.GetServiceStatus() >= ssStarted && service.IsIdle(); });
      window.SelectPath(DevicePath() + "\\Curves");
      TApplicationView* view = window.CurrentView();
      ASSERT_NE(view, nullptr);
      auto* form = dynamic_cast<TCurveListViewForm*>(view->Panel()->Owner());
      ASSERT_NE(form, nullptr);
      check(service, *form);
    });
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
  // Waits until the window's command has run and both views show the service's lists.
  static void Shown(TCurveListViewForm& form) {
    const auto captions = [](const TListView& view) {
      Names names;
      for (int i = 0; i < view.Count(); ++i) names.push_back(view.Item(i)->Caption());
      return names;
    };
    RunUntil([&form, &captions] {
      return form.PendingCommand() == TCurveListViewForm::kNone &&
             captions(*form.HelpCurveView) == EditNames(*form.Service()) &&
             captions(*form.DownloadCurveView) == DownloadNames(*form.Service());
    });
  }
  // Runs the action as the user would and waits until its command has run.
  static void Run(TCurveListViewForm& form, TAction& action) {
    EXPECT_TRUE(action.Execute()) << action.Caption();
    Shown(form);
  }
  static void Select(TListView& view, const std::vector<int>& rows) {
    view.SetFocus();
    for (int i = 0; i < view.Count(); ++i) {
      view.Item(i)->SetSelected(std::find(rows.begin(), rows.end(), i) != rows.end());
    }
  }
  static Names EditNames(const TCurveService& service) {
    Names names;
    for (int32_t i = 0; i < service.GetHelpCurveCount(); ++i) {
      names.push_back(service.GetHelpCurve(i)->GetCurveName());
    }
    return names;
  }
  static Names DownloadNames(const TCurveService& service) {
    Names names;
    for (int32_t i = 0; i < service.GetDownloadCurveCount(); ++i) {
      names.push_back(service.GetDownloadCurve(i)->GetCurveName());
    }
    return names;
  }
  // A new curve of the service's drive, of the first download curve's type, with the ID and
  // setpoints.
  static std::unique_ptr<TCurve> MakeCurve(TCurveService& service, int id, const std::string& name,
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
    return curve;
  }
  // The same at the end of the download list.
  static TCurve& AddDownloadCurve(TCurveService& service, int id, const std::string& name,
                                  const std::vector<int32_t>& setpoints) {
    std::unique_ptr<TCurve> curve = MakeCurve(service, id, name, setpoints);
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

}  // namespace tav::test
