// The printout of the export tests' drive on the recording printer, at the SERVICE level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "tests/tools/export/export_drive_fixture.h"
#include "tools/export/parameter_tree_print.h"
#include "runtime/msg_dlg_types.h"
#include "ui/graphics.h"
#include "ui/printing/recording_printer.h"

namespace tav {
namespace {

using TRecord = TRecordingCanvas::TRecord;

class ParameterTreePrintTest : public test::ExportDriveFixture {
 protected:
  // Starts the printout and runs the loop until the job has ended.
  void Print(const TParameterService& parameters) {
    print_ = std::make_unique<TParameterTreePrint>(MainForm->System().DeviceManager(), &printer_);
    print_->DeviceName = parameters.Device().Name();
    print_->ReadMask = 12;
    ASSERT_TRUE(print_->Start(TParameterTreePrint::pmPrint));
    EXPECT_FALSE(print_->Start(TParameterTreePrint::pmPrint));  // one job at a time
    RunUntil([this] { return print_->State() == 0; });
  }
  // The text records of the job's pages.
  std::vector<TRecord> Texts() const {
    std::vector<TRecord> texts;
    for (const auto& page : printer_.Pages()) {
      for (const TRecord& record : page) {
        if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record);
      }
    }
    return texts;
  }
  // The record of the text, and of the word that follows it on its line.
  const TRecord& Find(const std::vector<TRecord>& texts, const std::string& text) const {
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const TRecord& record) { return record.Text == text; });
    if (found == texts.end()) {
      static const TRecord none{};
      ADD_FAILURE() << "no text " << text;
      return none;
    }
    return *found;
  }
  static bool Bold(const TRecord& record) { return (record.Font.Style & fsBold) != 0; }

  TRecordingPrinter printer_;
  std::unique_ptr<TParameterTreePrint> print_;
};

TEST_F(ParameterTreePrintTest, ThePrintoutShowsTheTreeTheUserMayRead) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    Print(parameters);
    ASSERT_EQ(printer_.JobsEnded(), 1);
    const std::vector<TRecord> texts = Texts();
    const TRecord& header = Find(texts, "Configuration");  // "Parameter Configuration"
    const TRecord& motor = Find(texts, "Motor");
    // The header's line lies between it and the body.
    const std::vector<TRecordingPrinter::TPage> pages = printer_.Pages();
    const TRecordingPrinter::TPage& page = pages.front();
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const TRecord& record) {
      return record.Kind == TRecordingCanvas::rkLine && record.Rect.Top >= header.Rect.Bottom &&
             record.Rect.Top < Find(texts, "Drive").Rect.Top;
    }));
    // Two levels deeper are two tabs of 4 mm further right: 800 units at 600 dpi.
    const TRecord& speed = Find(texts, "Speed:");
    EXPECT_LE(std::abs(speed.Rect.Left - motor.Rect.Left - 189), 1);
    EXPECT_FALSE(Bold(speed));
    EXPECT_TRUE(Bold(motor));

    EXPECT_TRUE(Bold(Find(texts, "Homing")));
    EXPECT_FALSE(Bold(Find(texts, "not assigned")));
    EXPECT_TRUE(Bold(Find(texts, "Loop")));
    EXPECT_TRUE(Bold(Find(texts, "Velocity")));  // the 8-bit enumeration's value stays bold
    EXPECT_FALSE(Bold(Find(texts, "Normal")));
    const TRecord& spare = Find(texts, "Spare:");
    EXPECT_EQ(Find(texts, "not valid").Rect.Top, spare.Rect.Top);
    // The developer's directory is left out, the value in it that the user reads is not.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const TRecord& record) { return record.Text == "Service"; }),
              0);
    EXPECT_EQ(Find(texts, "Trim:").Rect.Top, Find(texts, "5").Rect.Top);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const TRecord& record) { return record.Text == "Inverted"; }),
              0);
    print_.reset();
  });
}

TEST_F(ParameterTreePrintTest, APrintFailingPartWayEndsTheJobWithItsMessage) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    TPrinterCapabilities small = printer_.Capabilities();
    small.PhysicalHeight /= 5;  // a few lines a page
    printer_.SetCapabilities(small);
    printer_.FailNewPage = true;
    run_.dialogs.ExpectMessage("printer error", mrOk);
    Print(parameters);
    RunUntil([this] { return !run_.dialogs.Messages().empty(); });
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(printer_.JobsAborted(), 1);
    EXPECT_EQ(printer_.JobsEnded(), 0);
    EXPECT_FALSE(printer_.Printing());
    EXPECT_EQ(print_->State(), 0);
    print_.reset();
  });
}

}  // namespace
}  // namespace tav
