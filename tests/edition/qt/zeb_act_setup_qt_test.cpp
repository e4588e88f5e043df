// The actuator dialog on the Qt back end, as form_png shows it over the table drive: an edit that
// Enter leaves applies each time it is typed into, and Cancel asks its question only after a
// change, in a box that belongs to the dialog, so that the desktop keeps it above the dialog.
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <functional>
#include <string>

#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"
#include "edition/manager/zeb_manager.h"
#include "script/composites/sl_dictionary.h"
#include "tests/form_png/form_png.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"
#include "ui/qt/qt_control.h"
#include "ui/qt/qt_dialogs.h"

namespace tav {
namespace {

// What the user does: clicks into the field, types the text over it and presses Enter.
void Type(TEdit& edit, const char* text) {
  auto* widget = qobject_cast<QLineEdit*>(TQtBackEnd::Widget(edit));
  QTest::mouseClick(widget, Qt::LeftButton);
  widget->selectAll();
  QTest::keyClicks(widget, text);
  QTest::keyClick(widget, Qt::Key_Return);
}

// While it lives, the application asks its questions in Qt's message boxes rather than the run's
// scripted answers.
class TQtQuestions {
 public:
  TQtQuestions() : scripted_(RequireApplication().Dialogs()) {
    RequireApplication().SetDialogs(&questions_);
  }
  ~TQtQuestions() { RequireApplication().SetDialogs(&scripted_); }
  TQtQuestions(const TQtQuestions&) = delete;
  TQtQuestions& operator=(const TQtQuestions&) = delete;

 private:
  TDialogProvider& scripted_;
  TQtDialogs questions_;
};

// The next box that the application shows: its text and the window it belongs to; answered
// with the button of the role.
struct TShownBox {
  std::string text;
  QWindow* owner = nullptr;
};
void AnswerNextBox(QMessageBox::ButtonRole role, TShownBox& shown) {
  RequireApplication().Post([role, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = {box->text().toStdString(), box->windowHandle()->transientParent()};
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == role) button->click();
    }
  });
}

TEST(ZebActSetupQtTest, EachEditOfAFieldIsCheckedAndCancelAsksAboveTheDialogOnlyAfterAChange) {
  const bool shown = form_png::ShowForm("ZebActSetupMPModuleForm", 100, [](QWidget& window) {
    auto& dialog = dynamic_cast<TZebActSetupMPModuleForm&>(TQtControl::OfWidget(window)->Control());
    TSLDictionary& texts = *ZebManager->FindLanguage("English");
    Type(*dialog.InTargetPosRangeEdt, dialog.InTargetPosRangeEdt->Text().c_str());
    Type(*dialog.ResolutionEdt, dialog.ResolutionEdt->Text().c_str());
    EXPECT_FALSE(dialog.Modified());
    const TQtQuestions questions;
    Type(*dialog.InTargetPosRangeEdt, "0.5");
    EXPECT_TRUE(dialog.Modified());
    TShownBox warning;
    AnswerNextBox(QMessageBox::AcceptRole, warning);
    Type(*dialog.InTargetPosRangeEdt, "20");  // the same field again, past its 10 mm
    EXPECT_TRUE(warning.text.starts_with(texts.GetString("InPosRangeMsg1"))) << warning.text;
    EXPECT_EQ(dialog.InTargetPosRangeEdt->Text(), "0.5");
    TShownBox question;
    AnswerNextBox(QMessageBox::NoRole, question);
    QTest::mouseClick(TQtBackEnd::Widget(*dialog.CancelBtn), Qt::LeftButton);
    EXPECT_EQ(question.text, texts.GetString("ActSetupCancelMsg"));
    EXPECT_EQ(question.owner, window.windowHandle());
    EXPECT_TRUE(dialog.Visible());
    AnswerNextBox(QMessageBox::YesRole, question);
    QTest::mouseClick(TQtBackEnd::Widget(*dialog.CancelBtn), Qt::LeftButton);
    EXPECT_FALSE(dialog.Visible());
    return true;
  });
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tav
