#pragma once

#include "ui/qt/qt_control.h"
#include "ui/controls/splitter.h"

namespace tav {

// A bar the user drags; each move reaches the model, which resizes the neighbour and moves
// the bar.
class TQtSplitter : public TQtControl {
 public:
  explicit TQtSplitter(TSplitter& control);
  ~TQtSplitter() override;

 protected:
  void Apply(TAspect aspect, int index) override;

 private:
  class TDragFilter;
  void Drag(QPoint global_position);

  TSplitter& splitter_;
  QPoint last_position_;
  std::unique_ptr<TDragFilter> drag_filter_;
};

}  // namespace tav
