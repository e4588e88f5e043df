/*
 * Turns drags of the bar into moves of the model's splitter. An event filter notes where the mouse
 * went down and passes each later position to Drag, which offers the model the distance along the
 * bar's axis. Drag then reads the model's position again to learn how far the bar really went.
 */
#include "ui/qt/controls/qt_splitter.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>

namespace tav {

class TQtSplitter::TDragFilter : public QObject {
 public:
  explicit TDragFilter(TQtSplitter& owner) : owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      owner_.last_position_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      // True ends the event here, so the frame itself does not handle it.
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      owner_.Drag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    }
    return false;
  }

 private:
  TQtSplitter& owner_;
};

TQtSplitter::TQtSplitter(TSplitter& control)
    : TQtControl(control, new QFrame(ParentWidget(control))),
      splitter_(control),
      drag_filter_(std::make_unique<TDragFilter>(*this)) {
  Widget()->installEventFilter(drag_filter_.get());
}

// The bar's own cursor, unless the model sets another.
void TQtSplitter::Apply(TAspect aspect, int) {
  if ((aspect != asBounds && aspect != asCursor) || splitter_.Cursor() != crDefault) return;
  const bool across = splitter_.Align() == alTop || splitter_.Align() == alBottom;
  Widget()->setCursor(across ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TQtSplitter::Drag(QPoint global_position) {
  const bool across = splitter_.Align() == alTop || splitter_.Align() == alBottom;
  const QPoint moved = global_position - last_position_;
  const int before = across ? splitter_.Top() : splitter_.Left();
  if (!UserAction([&] { splitter_.UserMove(across ? moved.y() : moved.x()); })) return;
  // Pressed at x 300 with Left at 100 and moved to 350: if the model stops at Left 130,
  // last_position_ becomes 330, and a move to 340 then asks for 10, not 40.
  const int after = across ? splitter_.Top() : splitter_.Left();
  // Only what the bar followed counts as done; the rest waits for the next move.
  if (across) {
    last_position_.ry() += after - before;
  } else {
    last_position_.rx() += after - before;
  }
}

TQtSplitter::~TQtSplitter() = default;

}  // namespace tav
