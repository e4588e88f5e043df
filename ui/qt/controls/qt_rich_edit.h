#pragma once

#include "ui/controls/rich_edit.h"
#include "ui/qt/controls/qt_memo.h"

class QTextCursor;

namespace tav {

// A memo whose runs show as character formats. The model's selection becomes the widget's
// cursor; the user's moves of the cursor go back to the model.
class TQtRichEdit : public TQtMemo {
 public:
  explicit TQtRichEdit(TRichEdit& control);

 protected:
  void Apply(TAspect aspect, int index) override;
  void ShowLines() override;
  void AppendLine(int line) override;

 private:
  void ShowLine(int line);  // the line's text anew
  void InsertRuns(QTextCursor& cursor, int line);
  // The model's selection as the widget's cursor; scrolled into view when asked.
  void ShowSelection(bool scroll);
  int WidgetPosition(int position) const;
  int ModelPosition(int widget_position) const;

  TRichEdit& rich_edit_;
};

}  // namespace tav
