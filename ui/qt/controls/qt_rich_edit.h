#pragma once

#include "ui/qt/controls/qt_memo.h"
#include "ui/controls/rich_edit.h"

namespace tav {

// A memo whose lines each show in their own font and colour.
class TQtRichEdit : public TQtMemo {
 public:
  explicit TQtRichEdit(TRichEdit& control) : TQtMemo(control), rich_edit_(control) {}

 protected:
  void ShowLines() override;
  void AppendLine(int line) override;

 private:
  TRichEdit& rich_edit_;
};

}  // namespace tav
