// Where a form's window goes on the screen.
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "ui/controls/status_bar.h"
#include "ui/qt/qt_back_end.h"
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

// The frame the desktop gave the window; none before it framed the window.
QMargins KnownFrame(const QWidget& window) {
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// Its own frame once the desktop framed it, else one as the other window's, else a likely one.
QMargins FrameOf(const QWidget& window, const QWidget* other = nullptr) {
  if (window.isVisible() && !KnownFrame(window).isNull()) return KnownFrame(window);
  if (other && other->isVisible() && !KnownFrame(*other).isNull()) return KnownFrame(*other);
  return kLikelyFrame;
}

// The status bar that shows along the bottom of the window's client area, at any depth of its
// controls; nullptr when there is none.
const QWidget* BottomStatusBar(const TWinControl& control, const QWidget& window) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = *control.Controls(i);
    if (!child.Visible()) continue;
    if (const auto* inner = dynamic_cast<const TWinControl*>(&child)) {
      const QWidget* shown = dynamic_cast<const TStatusBar*>(inner) ? TQtBackEnd::Widget(*inner)
                                                                     : nullptr;
      if (shown && shown->mapTo(&window, QPoint(0, shown->height())).y() >= window.height()) {
        return shown;
      }
      if (const QWidget* found = BottomStatusBar(*inner, window)) return found;
    }
  }
  return nullptr;
}

// The place of a window's frame without what lies below the top of the status bar along its
// bottom: what the window shows there stays in sight.
TRect AboveStatusBar(TRect frame, const TForm& form, const QWidget& window) {
  const QWidget* bar = BottomStatusBar(form, window);
  if (!bar) return frame;
  // Measured in the window as it stands: the frame given may be the work area it fills.
  const int below = window.geometry().marginsAdded(FrameOf(window)).bottom() -
                    (window.geometry().top() + bar->mapTo(&window, QPoint(0, 0)).y()) + 1;
  frame.Bottom -= std::max(below, 0);
  return frame;
}

}  // namespace

QWidget* TQtForm::Anchor() const {
  const TForm* opened_from = form_.OpenedFrom();
  return opened_from && opened_from->Visible() ? TQtBackEnd::Widget(*opened_from) : nullptr;
}

int TQtForm::TitleWidth() const {
  // The desktop's title font is not known: the program's in bold. Beside the title the title bar
  // holds the window's icon and up to three buttons, whatever the window asks for, each a square
  // of the bar's height, and margins of one square.
  QFont font = Widget()->font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int square = metrics.height() + 8;
  return metrics.horizontalAdvance(Widget()->windowTitle()) + 5 * square;
}

void TQtForm::PlaceOnScreen(bool showing) {
  QWidget& window = *Widget();
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
  if (showing && form_.Width() < TitleWidth()) {
    form_.SetClientSize(TitleWidth(), form_.Height());  // its controls follow
  }
  QWidget* anchor = showing ? Anchor() : nullptr;
  const QScreen* screen = anchor ? anchor->screen() : window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect geometry = window.geometry();
  const QMargins frame = FrameOf(window, anchor);
  const TRect work_area = ToRect(screen->availableGeometry());
  // Where it stands, or is to stand as designed, with its size.
  QRect at = geometry.marginsAdded(frame);
  if (showing && form_.Position() == poDesigned) at.moveTopLeft(QPoint(form_.Left(), form_.Top()));
  TRect place = ToRect(at);
  const bool dialog = form_.Modal() || form_.BorderStyle() == bsDialog;
  // A dialog opens anew each time, a window the first time: centred on the window it was opened
  // from, in its corner, or on the screen where its kind says so; a window placed as designed
  // only fits in.
  if (showing && (dialog || !placed_) && form_.Position() != poDesigned) {
    // A maximised window fills the work area, whatever geometry it tells before the desktop
    // maximised it.
    const bool on_screen = !anchor || anchor->isMaximized() ||
                           (!dialog && form_.Position() == poScreenCenter);
    const TRect owner =
        on_screen ? work_area : ToRect(anchor->geometry().marginsAdded(FrameOf(*anchor)));
    place = !dialog && form_.Position() == poOwnerCorner
                ? InCornerOf(place, anchor ? AboveStatusBar(owner, *form_.OpenedFrom(), *anchor)
                                           : owner,
                             work_area)
                : CentredOn(place, owner, work_area);
  } else {
    place = FitInto(place, work_area);
  }
  placed_ = placed_ || showing;
  if (form_.Position() == poDesigned && KnownFrame(window).isNull()) {
    // Not framed yet: the desktop puts the frame it gives, whatever its size, where the form
    // says, so that a place kept across runs does not creep by a guessed frame.
    window.move(place.Left, place.Top);
  } else {
    // Its client area inside the frame's place, where the desktop keeps it as it frames it.
    window.setGeometry(place.Left + frame.left(), place.Top + frame.top(), window.width(),
                       window.height());
  }
  const QSize client(place.Width() - frame.left() - frame.right(),
                     place.Height() - frame.top() - frame.bottom());
  if (client.width() < window.width() || client.height() < window.height()) {
    // The form takes what its contents allow, and the window follows it.
    form_.SetClientSize(std::min(client.width(), form_.Width()),
                        std::min(client.height() - MenuHeight(), form_.Height()));
  }
}

}  // namespace tav
