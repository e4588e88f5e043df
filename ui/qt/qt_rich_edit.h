#pragma once

#include "ui/qt/qt_control.h"
#include "ui/rich_edit.h"

class QTextEdit;

namespace tav {

// Lines each in their own font and colour.
class TQtRichEdit : public TQtControl {
 public:
  explicit TQtRichEdit(TRichEdit& control);

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  void AppendLine(int line);

  TRichEdit& rich_edit_;
  QTextEdit* widget_;
};

}  // namespace tav
