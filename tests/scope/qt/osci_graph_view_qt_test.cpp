// The graph window of an oscilloscope setup on the Qt back end, offscreen: its printout to a PDF
// file and its plot painted by the widget.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <iterator>
#include <regex>
#include <string>

#include "scope/forms/osci_graph_view.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "tests/scope/qt/scope_qt_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/layout/context/pl_view_control.h"

namespace tav {
namespace {

// A setup "Scope" of 100 samples whose channel 1 has recorded the ramp in red, in its graph
// window.
class OsciGraphViewQtTest : public test::ScopeQtFixture {
 protected:
  OsciGraphViewQtTest() {
    client_ = &NewSetup(service_, "Scope", 100, 2);
    UseVariable(service_, client_->Settings->GetChannel(0), "9000", "9001");
    client_->DisplaySettings->GetAxis(0).Visible = true;
    client_->DisplaySettings->GetAxis(0).Color = static_cast<int32_t>(clRed);
    EXPECT_EQ(Measure(*client_).back(), oscDataReady);
    form_ = &Show<TOsciGraphView, TOsciGraphViewFactory>(*client_->ModelItem);
    form_->FitView();
  }

  TOsciClient* client_ = nullptr;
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
