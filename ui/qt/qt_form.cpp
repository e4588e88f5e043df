/*
 * Ties a form of the model to a top-level Qt window. What the user does to the window passes
 * through an event filter to the form's own User methods, and what changes in the form comes back
 * through Apply, which sets the window from the form's present state. The form's size is that of
 * the client area, so the menu bar's height is added wherever the window itself is sized. The flag
 * following_move_ joins the two directions: while the form takes over a place the window already
 * has, a change of its bounds is not shown again.
 */
#include "ui/qt/qt_form.h"

#include <QtGui/QIcon>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include "ui/menu.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_back_end.h"
#include "ui/qt/qt_menu.h"
#include "ui/qt/qt_window_owner.h"

namespace tav {

// The window's close box, its activation, its place and the client area's size go to the model.
class TQtForm::TWindowFilter : public QObject {
 public:
  explicit TWindowFilter(TQtForm& owner) : owner_(owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == owner_.Widget() && event->type() == QEvent::Close) {
      // The event is refused and kept from the window, so that it stays open until the form itself
      // hides it.
      event->ignore();
      owner_.UserAction([this] { owner_.form_.UserClose(); });
      return true;
    }
    if (watched == owner_.Widget() && event->type() == QEvent::WindowActivate) {
      owner_.UserAction([this] { owner_.form_.UserActivate(); });
    }
    if (watched == owner_.Widget() && event->type() == QEvent::WindowStateChange) {
      const Qt::WindowStates states = owner_.Widget()->windowState();
      // Qt's states are flags that can be set together, and minimised is asked first: a maximised
      // window sent to the task bar counts as wsMinimized.
      const TWindowState state = states & Qt::WindowMinimized   ? wsMinimized
                                 : states & Qt::WindowMaximized ? wsMaximized
                                                                : wsNormal;
      owner_.UserAction([&] { owner_.form_.UserWindowState(state); });
    }
    if (watched == owner_.Widget() && event->type() == QEvent::Move) {
      // The place of the frame's corner, not of the client area, which is also what move() takes.
      const QPoint frame = owner_.Widget()->pos();
      owner_.following_move_ = true;
      owner_.UserAction([&] { owner_.form_.UserMove(frame.x(), frame.y()); });
      owner_.following_move_ = false;
    }
    if (watched == owner_.client_ && event->type() == QEvent::Resize) {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      // A resize that came from the form ends here, as the sizes already agree; one by the user
      // differs and goes on.
      if (size.width() != owner_.form_.Width() || size.height() != owner_.form_.Height()) {
        owner_.UserAction([&] { owner_.form_.UserResize(size.width(), size.height()); });
      }
    }
    return false;
  }

 private:
  TQtForm& owner_;
};

TQtForm::TQtForm(TForm& control)
    : TQtControl(control, new QWidget(nullptr, Qt::Window)),
      form_(control),
      layout_(new QVBoxLayout(Widget())),
      client_(new QWidget(Widget())),
      window_filter_(std::make_unique<TWindowFilter>(*this)) {
  // Without margins or spacing the client area is the window less the menu bar, which the sums
  // with MenuHeight rely on.
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(client_);
  Widget()->installEventFilter(window_filter_.get());
  client_->installEventFilter(window_filter_.get());
  if (control.Position() == poDesigned) Widget()->move(control.Left(), control.Top());
  // Qt hides a window whose flags change, so they are set here, before it first shows.
  Widget()->setWindowFlags(WindowFlags(control));
}

// The title bar's buttons as the form names them, whatever kind of window it becomes.
Qt::WindowFlags TQtForm::WindowFlags(const TForm& form) {
  // CustomizeWindowHint switches off Qt's default set of title bar hints, so that a button not
  // added below is not asked for.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // A dialog's frame has the close box alone.
  const TBorderIcons icons =
      form.BorderStyle() == bsDialog ? form.BorderIcons & biSystemMenu : form.BorderIcons;
  if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

int TQtForm::MenuHeight() const {
  return layout_->menuBar() ? layout_->menuBar()->sizeHint().height() : 0;
}

void TQtForm::ShowBounds() {
  // A form of 400 by 300 under a menu bar 24 high needs a window of 400 by 324.
  const QSize size(form_.Width(), form_.Height() + MenuHeight());
  // A maximised or minimised window keeps the size and place the desktop gives it.
  const bool sized = !(Widget()->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
  if (form_.BorderStyle() == bsDialog) {
    Widget()->setFixedSize(size);
  } else {
    Widget()->setMinimumSize(form_.MinWidth(), form_.MinHeight() + MenuHeight());
    if (sized) Widget()->resize(size);
  }
  // Before the window shows there is nothing to correct: the asVisible step places it then.
  if (sized && Widget()->isVisible()) PlaceOnScreen(false);
}

void TQtForm::ShowWindow() {
  ShowBounds();
  // A window that never had a picture of its own follows the program's.
  if (!form_.Icon().empty() || Widget()->testAttribute(Qt::WA_SetWindowIcon)) {
    Widget()->setWindowIcon(form_.Icon().empty() ? QApplication::windowIcon()
                                                  : QIcon::fromTheme(ToQString(form_.Icon())));
  }
  const Qt::WindowStates states = form_.WindowState() == wsMaximized   ? Qt::WindowMaximized
                                  : form_.WindowState() == wsMinimized ? Qt::WindowMinimized
                                                                       : Qt::WindowNoState;
  // Setting a state sends a WindowStateChange back through the filter, so one that already holds
  // is left alone.
  if (Widget()->windowState() != states) Widget()->setWindowState(states);
}

void TQtForm::ShowMenu() {
  TMenu* menu = form_.Menu();
  auto* adapter = menu ? dynamic_cast<TQtMenu*>(menu->Peer()) : nullptr;
  // A popup menu's adapter has no menu bar, so it clears the place like no menu at all. The bounds
  // follow because the bar's height counts in the window's size.
  layout_->setMenuBar(adapter ? adapter->MenuBar() : nullptr);
  ShowBounds();
}

void TQtForm::Apply(TAspect aspect, int) {
  switch (aspect) {
    case asText:
      Widget()->setWindowTitle(ToQString(form_.Caption()));
      break;
    case asBounds:
      if (!following_move_) ShowBounds();
      break;
    case asMenu:
      ShowMenu();
      break;
    case asWindow:
      ShowWindow();
      break;
    case asModal:
      // Qt heeds a new modality when the window next shows, so this has to come before asVisible.
      Widget()->setWindowModality(form_.Modal() ? Qt::ApplicationModal : Qt::NonModal);
      break;
    case asVisible:
      if (!form_.Visible()) {
        Widget()->hide();
        break;
      }
      // The owner and the place are settled before show(), so that the window does not appear
      // elsewhere and jump; raising and activating need it shown.
      ShowOwner();
      PlaceOnScreen(true);
      Widget()->show();
      ToFront();
      break;
    case asFront:
      if (Widget()->windowState() & Qt::WindowMinimized) {
        // Clears the one flag and keeps the rest, so that a window minimised while maximised comes
        // back maximised.
        Widget()->setWindowState(Widget()->windowState() & ~Qt::WindowMinimized);
      }
      ToFront();
      break;
    default:
      break;
  }
}

void TQtForm::ToFront() {
  Widget()->raise();
  Widget()->activateWindow();
  if (TControl* active = form_.ActiveControl()) {
    if (TQtControl* adapter = Of(*active)) adapter->Widget()->setFocus(Qt::OtherFocusReason);
  }
}

void TQtForm::ShowOwner() {
  const TForm* owner = form_.OwnerWindow();
  SetWindowOwner(*Widget(), owner ? TQtBackEnd::Widget(*owner) : nullptr);
}

// Defined here, where TWindowFilter is a complete type, as the unique_ptr needs to delete it.
TQtForm::~TQtForm() = default;

}  // namespace tav
