// The graph window of an oscilloscope setup on the Qt back end, offscreen: its printout to a PDF
// file and its plot painted by the widget.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_manager.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/layout/context/pl_view_control.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

// A drive online on the simulator with a setup "Scope" of 100 samples whose channel 1 has
// recorded the ramp in red, shown by a graph window of the factory in a shown window's panel.
class OsciGraphViewQtTest : public test::ScopeFixture {
 protected:
  OsciGraphViewQtTest() : device_(OpenOnline()), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    application_.SetDialogs(&dialogs_);
    client_ = &NewSetup(service_, "Scope", 100, 2);
    UseVariable(service_, client_->Settings->GetChannel(0), "9000", "9001");
    client_->DisplaySettings->GetAxis(0).Visible = true;
    client_->DisplaySettings->GetAxis(0).Color = static_cast<int32_t>(clRed);
    EXPECT_EQ(Measure(*client_).back(), oscDataReady);
    tree_->SetBounds(0, 0, 200, 400);
    entries_ = std::make_unique<TEntryManager>(device_.ModelItem().Manager(), *tree_);
    view_ = &factory_.GetView();
    entry_ = std::make_unique<TEntryItem>(*entries_, *client_->ModelItem);
    window_.SetClientSize(800, 600);
    host_->SetParent(&window_);
    host_->SetBounds(0, 0, 800, 600);
    window_.Show();
    view_->Activate(entry_.get(), host_, nullptr, nullptr);
    form_ = dynamic_cast<TOsciGraphView*>(view_->Panel()->Owner());
    form_->FitView();
  }
  ~OsciGraphViewQtTest() override {
    view_->Deactivate();
    application_.SetDialogs(nullptr);
  }
  TDevice& OpenOnline() {
    line_.drive.Memory().SetStatusWords({0xC038, 0, 0, 0});
    return OpenScope();
  }
  static bool Offscreen() { return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }

  bool offscreen_ = Offscreen();
  TApplication application_;
  TQtBackEnd back_end_{application_};
  TScriptedDialogs dialogs_;
  TForm window_{nullptr};
  TPanel* host_ = new TPanel(&window_);
  TDevice& device_;
  TOsciService& service_;
  TOsciClient* client_ = nullptr;
  std::unique_ptr<TTreeView> tree_ = std::make_unique<TTreeView>(nullptr);
  std::unique_ptr<TEntryManager> entries_;
  std::unique_ptr<TEntryItem> entry_;
  TOsciGraphViewFactory factory_;
  TApplicationView* view_ = nullptr;
  TOsciGraphView* form_ = nullptr;
};

TEST_F(OsciGraphViewQtTest, PrintingToAFileWritesAOnePagePdf) {
  test::TTempFolder folder;
  dialogs_.ExpectPrintDialog(true, folder.Path("scope.pdf"));
  form_->Print();
  EXPECT_EQ(dialogs_.Verify(), "");
  const std::string pdf = folder.ReadFile("scope.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::regex page(R"(/Type\s*/Page\b(?!s))");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 1);
}

TEST_F(OsciGraphViewQtTest, ACancelledPrintWritesNoFile) {
  test::TTempFolder folder;
  dialogs_.ExpectPrintDialog(false, folder.Path("scope.pdf"));
  form_->Print();
  EXPECT_FALSE(folder.Exists("scope.pdf"));
}

// The widget of the plot paints the recording: the ramp's red on the white page.
TEST_F(OsciGraphViewQtTest, ThePlotsWidgetPaintsTheRampInItsColour) {
  QWidget* widget = TQtBackEnd::Widget(*form_->ViewControl);
  ASSERT_NE(widget, nullptr);
  const QImage image = widget->grab().toImage();
  ASSERT_FALSE(image.isNull());
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
  }
  EXPECT_GT(red, 100);
}

}  // namespace
}  // namespace tav
