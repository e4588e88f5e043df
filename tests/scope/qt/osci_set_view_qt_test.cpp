// The settings dialog of an oscilloscope setup on the Qt back end, offscreen, opened by the graph
// window's Settings: what the user clicks, chooses and types in its widgets reaches the setup on
// "Ok", and none of it on "Cancel".
#include "scope/forms/osci_set_view.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "scope/forms/osci_graph_view.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/scope/qt/scope_qt_fixture.h"
#include "ui/qt/qt_convert.h"

namespace tav {
namespace {

// The setup "Scope" of 101 samples, channel 1 on the ramp, without trigger, in its graph window;
// the program's settings dialog made on the Qt back end.
class OsciSetViewQtTest : public test::ScopeQtFixture {
 protected:
  OsciSetViewQtTest() {
    client_ = &NewSetup(service_, "Scope", 101, 1);
    UseVariable(service_, client_->Settings->GetChannel(0), "9000", "9001");
    OsciSetView = &dialog_;
    form_ = &Show<TOsciGraphView, TOsciGraphViewFactory>(*client_->ModelItem);
  }
  ~OsciSetViewQtTest() override { OsciSetView = nullptr; }

  // Chooses the item in the closed list by the arrow keys, as the user would.
  static void Choose(const TComboBox& list, const std::string& item) {
    auto* combo = WidgetOf<QComboBox>(list);
    ASSERT_NE(combo, nullptr);
    const int wanted = combo->findText(ToQString(item));
    ASSERT_GE(wanted, 0) << item;
    combo->setFocus();
    while (combo->currentIndex() < wanted) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > wanted) QTest::keyClick(combo, Qt::Key_Up);
  }
  static void Click(const TControl& control) {
    QWidget* widget = WidgetOf(control);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  // Types the text over the edit's own; the edit is left when the next widget takes the focus.
  static void Type(const TEdit& edit, const std::string& text) {
    auto* line = WidgetOf<QLineEdit>(edit);
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, ToQString(text));
  }
  // The user's changes: channel 2 on the square, trigger A on the ramp, a recording time of
  // 200 ms; then the button.
  void ChangeAndLeaveBy(const TButton& button) {
    dialogs_.ExpectModal("OsciSetView", [this, &button](TForm&) {
      // The focus, and so the leaving of an edit, follows the clicks once the dialog is active.
      ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dialog_)));
      const TChanSetView& second = dialog_.ChanView(1);
      WidgetOf<QCheckBox>(*second.Check)->click();
      Choose(*second.DirCbo, "Scope");
      Choose(*second.VarCbo, "Square");
      Choose(*dialog_.TrigCondCbo, "A");
      const TTrigSetView& a = dialog_.TrigView(0);
      Choose(*a.DirCbo, "Scope");
      Choose(*a.VarCbo, "Ramp");
      Type(*dialog_.RecTimeEdt, "200");
      Click(button);
    });
    form_->SettingActExecute();
  }

  // The setup's settings as script text.
  std::string Written() const {
    const auto dictionary = MakeRef<TSLDictionary>();
    client_->Settings->SaveToDictionary(*dictionary);
    return CurrentStorageManager().ObjectToString(dictionary.Get());
  }

  TOsciSetView dialog_{nullptr};
  TOsciClient* client_ = nullptr;
  TOsciGraphView* form_ = nullptr;
};

TEST_F(OsciSetViewQtTest, OkAppliesTheChannelTheTriggerAndTheTimeChosenInTheWidgets) {
  ChangeAndLeaveBy(*dialog_.Button2);
  EXPECT_EQ(dialogs_.Verify(), "");
  const TGeneralSettings& settings = *client_->Settings;
  EXPECT_TRUE(settings.GetChannel(1).ChannelOn);
  EXPECT_EQ(settings.GetChannel(1).VarCaption, "Square");
  EXPECT_EQ(settings.TrigCond, tcTrigA);
  EXPECT_TRUE(settings.GetTrigger(0).TriggerOn);
  EXPECT_EQ(settings.GetTrigger(0).VarCaption, "Ramp");
  EXPECT_DOUBLE_EQ(settings.RecTime, 0.2);
  EXPECT_FALSE(WidgetOf(dialog_)->isVisible());
}

TEST_F(OsciSetViewQtTest, CancelLeavesTheSetupAsItWas) {
  const std::string before = Written();
  ChangeAndLeaveBy(*dialog_.Button1);
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(Written(), before);
  EXPECT_FALSE(client_->Settings->GetChannel(1).ChannelOn);
  EXPECT_EQ(client_->Settings->TrigCond, tcNone);
}

}  // namespace
}  // namespace tav
