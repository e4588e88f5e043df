// Where a form's window goes on the screen.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "ui/application.h"
#include "ui/qt/qt_form.h"
#include "ui/window_place.h"

namespace tav {

namespace {

// Before the window manager framed a window, the frame it will likely get: a title bar and
// thin borders.
constexpr QMargins kLikelyFrame(4, 32, 4, 4);

TRect ToRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QMargins FrameOf(const QWidget& window) {
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

}  // namespace

QWidget* TQtForm::Anchor() const {
  // The form it belongs to, else the one the user worked in when it showed.
  for (const TComponent* owner = form_.Owner(); owner; owner = owner->Owner()) {
    if (const auto* form = dynamic_cast<const TForm*>(owner); form && form->Visible()) {
      return Of(*form) ? Of(*form)->Widget() : nullptr;
    }
  }
  const TApplication* application = Application();
  const TForm* active = application ? application->ActiveForm() : nullptr;
  if (!active || active == &form_ || !active->Visible() || !Of(*active)) return nullptr;
  return Of(*active)->Widget();
}

void TQtForm::PlaceOnScreen(bool showing) {
  QWidget& window = *Widget();
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
  QWidget* anchor = showing ? Anchor() : nullptr;
  const QScreen* screen = anchor ? anchor->screen() : window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect geometry = window.geometry();
  // Its own frame once the desktop framed it, else likely one as the anchor's.
  const QMargins frame = window.isVisible() ? FrameOf(window)
                         : anchor           ? FrameOf(*anchor)
                                            : kLikelyFrame;
  const TRect work_area = ToRect(screen->availableGeometry());
  // Where it stands, or is to stand as designed, with its size.
  QRect at = geometry.marginsAdded(frame);
  if (showing && form_.Position() == poDesigned) at.moveTopLeft(QPoint(form_.Left(), form_.Top()));
  TRect place = ToRect(at);
  const bool dialog = form_.Modal() || form_.BorderStyle() == bsDialog;
  if (showing && dialog && anchor && form_.Position() != poDesigned) {
    place = CentredOn(place, ToRect(anchor->frameGeometry()), work_area);
  } else if (showing && (dialog || form_.Position() == poScreenCenter)) {
    place = CentredOn(place, work_area, work_area);
  } else if (showing && !placed_ && form_.Position() == poDefault) {
    place = anchor ? Beside(place, ToRect(anchor->frameGeometry()), work_area)
                   : CentredOn(place, work_area, work_area);
  } else {
    place = FitInto(place, work_area);
  }
  placed_ = placed_ || showing;
  window.move(place.Left, place.Top);  // a window's place is its frame's
  const QSize client(place.Width() - frame.left() - frame.right(),
                     place.Height() - frame.top() - frame.bottom());
  if (client.width() < window.width() || client.height() < window.height()) {
    // The form takes what its contents allow, and the window follows it.
    form_.SetClientSize(std::min(client.width(), form_.Width()),
                        std::min(client.height() - MenuHeight(), form_.Height()));
  }
}

}  // namespace tav
