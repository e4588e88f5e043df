#pragma once

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <memory>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/qt/qt_back_end.h"

namespace tav::test {

// An application with the Qt back end on the offscreen platform and a shown form to put
// controls on.
class QtFixture : public testing::Test {
 protected:
  QtFixture() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    back_end_ = std::make_unique<TQtBackEnd>(application_);
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetClientSize(400, 300);
    form_->Show();
  }
  ~QtFixture() override { form_.reset(); }

  // A control of the kind on the form, with its bounds.
  template <typename Control>
  Control* Make(int left = 8, int top = 8, int width = 120, int height = 25) {
    auto* control = new Control(form_.get());
    control->SetBounds(left, top, width, height);
    control->SetParent(form_.get());
    return control;
  }
  template <typename Widget = QWidget>
  static Widget* WidgetOf(const TControl& control) {
    return qobject_cast<Widget*>(TQtBackEnd::Widget(control));
  }
  // Lets the application's loop handle what is pending.
  void Settle() {
    application_.Post([] {});
    application_.HandleMessage();
  }

  TApplication application_;
  std::unique_ptr<TQtBackEnd> back_end_;
  std::unique_ptr<TForm> form_;
};

}  // namespace tav::test
