#pragma once

#include "ui/controls/memo.h"
#include "ui/qt/qt_control.h"

class QPlainTextEdit;

namespace tav {

// Plain text lines; a line added at the end is appended rather than the text set anew, so
// that a log window keeps up with its lines.
class TQtMemo : public TQtControl {
 public:
  explicit TQtMemo(TMemo& control);

 protected:
  QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
  void Apply(TAspect aspect, int index) override;
  virtual void ShowLines();           // all of them anew
  virtual void AppendLine(int line);  // the last line, just added
  QPlainTextEdit* TextWidget() const { return widget_; }

 private:
  TMemo& memo_;
  QPlainTextEdit* widget_;
};

}  // namespace tav
