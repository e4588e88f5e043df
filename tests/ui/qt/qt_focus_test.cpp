// The keyboard focus that the model asks for moves in Qt too: an edit left by code is left on the
// screen, so that the user's next click into it enters it again and the next leaving applies it.
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <string>
#include <vector>

#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/edit.h"

namespace tav {
namespace {

// An edit that Enter leaves, as the edition's fields are, each leaving applying its text.
class QtFocusTest : public test::QtFixture {
 protected:
  QtFocusTest() {
    edit_ = Make<TEdit>();
    edit_->OnKeyPress = [this](TComponent&, char& key) {
      if (key != '\r') return;
      key = 0;
      form_->SetActiveControl(nullptr);
    };
    edit_->OnExit = [this](TComponent&) { applied_.push_back(edit_->Text()); };
    QApplication::setActiveWindow(TQtBackEnd::Widget(*form_));
  }

  // What the user does: clicks into the field, types the text over it and presses Enter.
  void Type(const char* text) {
    auto* widget = WidgetOf<QLineEdit>(*edit_);
    QTest::mouseClick(widget, Qt::LeftButton);
    widget->selectAll();
    QTest::keyClicks(widget, text);
    QTest::keyClick(widget, Qt::Key_Return);
  }

  TEdit* edit_ = nullptr;
  std::vector<std::string> applied_;
};

TEST_F(QtFocusTest, EnterAppliesTheSecondEditOfTheSameFieldAsTheFirst) {
  Type("first");
  EXPECT_NE(QApplication::focusWidget(), WidgetOf(*edit_));  // the form holds it now
  Type("second");
  EXPECT_EQ(applied_, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(form_->ActiveControl(), nullptr);
}

TEST_F(QtFocusTest, TheFocusAnExitHandlerGivesBackStaysWithTheField) {
  // A refused value: the field takes the focus again, on the screen as in the model.
  edit_->OnExit = [this](TComponent&) {
    applied_.push_back(edit_->Text());
    if (applied_.size() == 1) edit_->SetFocus();
  };
  Type("refused");
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*edit_));
  EXPECT_EQ(form_->ActiveControl(), edit_);
  QTest::keyClick(WidgetOf<QLineEdit>(*edit_), Qt::Key_Return);
  EXPECT_EQ(applied_, (std::vector<std::string>{"refused", "refused"}));
  EXPECT_EQ(form_->ActiveControl(), nullptr);
}

}  // namespace
}  // namespace tav
