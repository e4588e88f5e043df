/*
 * Gives a TPaintBox a bare widget to draw on. Paint and mouse events go from the widget through
 * its owner's UserAction to the model, and a repaint the model wants comes back through Apply. The
 * widget and the adapter point at each other, so the adapter clears the widget's pointer when it
 * goes.
 */
#include "ui/qt/controls/qt_paint_box.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_convert.h"

namespace tav {

namespace {
// Any button other than right or middle counts as left.
TMouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}
}  // namespace

class TQtPaintBox::TPaintWidget : public QWidget {
 public:
  TPaintWidget(TQtPaintBox& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
    // Without tracking Qt sends moves only while a button is held down.
    setMouseTracking(true);
  }
  TQtPaintBox* owner_;  // nullptr once the adapter is gone

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!owner_) return;
    QPainter painter(this);
    // The canvas and its painter last for this one event, so the model can draw on them only
    // during the call.
    TQtCanvas canvas(painter);
    owner_->UserAction([&] { owner_->paint_box_.UserPaint(canvas); });
  }
  void mousePressEvent(QMouseEvent* event) override {
    Mouse(event, [&](TPaintBox& box, TShiftState shift, QPoint at) {
      box.UserMouseDown(ToMouseButton(event->button()), shift, at.x(), at.y());
    });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    Mouse(event, [&](TPaintBox& box, TShiftState shift, QPoint at) {
      box.UserMouseMove(shift, at.x(), at.y());
    });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Mouse(event, [&](TPaintBox& box, TShiftState shift, QPoint at) {
      box.UserMouseUp(ToMouseButton(event->button()), shift, at.x(), at.y());
    });
  }

 private:
  template <typename Handler>
  void Mouse(QMouseEvent* event, Handler&& handler) {
    if (!owner_) return;
    // Qt gives fractional positions; the model gets whole pixels, 10.6 becoming 11.
    const QPoint at = event->position().toPoint();
    const TShiftState shift = ToShiftState(event->modifiers());
    owner_->UserAction([&] { handler(owner_->paint_box_, shift, at); });
  }
};

// The widget receives the adapter before it is fully built, so its constructor may only store the
// pointer.
TQtPaintBox::TQtPaintBox(TPaintBox& control)
    : TQtControl(control, new TPaintWidget(*this, ParentWidget(control))), paint_box_(control) {}

TQtPaintBox::~TQtPaintBox() {
  if (auto* widget = static_cast<TPaintWidget*>(Widget())) widget->owner_ = nullptr;
}

void TQtPaintBox::Apply(TAspect aspect, int) {
  // update() queues a paint event instead of painting at once, and requests made before it runs
  // merge into one.
  if (aspect == asPaint) Widget()->update();
}

}  // namespace tav
