/*
 * Joins a model control to its Qt widget in both directions. Model changes enter through Changed,
 * which sets the common state on the widget and then lets the derived adapter apply its part; Qt
 * events enter through an event filter and reach the model through UserAction. While Changed runs,
 * a counter makes UserAction do nothing, so a widget's answer to a model change does not come back
 * as user input. A user action may free the adapter, which decides what may be touched afterwards.
 */
#include "ui/qt/qt_control.h"

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include "ui/application.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"
#include "ui/win_control.h"

namespace tav {

namespace {
constexpr const char* kPeerProperty = "tavPeer";

// The adapter whose widget holds the focus widget: a key goes to that control only, not to
// the parents Qt passes it on to.
TQtControl* FocusOwner(QWidget* fallback) {
  // The focus widget may be an inner part of the control's widget without an adapter of its own,
  // so the search climbs to the nearest ancestor that has one.
  for (QWidget* widget = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
       widget; widget = widget->parentWidget()) {
    if (TQtControl* owner = TQtControl::OfWidget(*widget)) return owner;
  }
  return nullptr;
}
}  // namespace

// TQtControl is no QObject, so this object stands in for it: Qt calls it as the event filter, and
// deleting it ends both the filtering and the connections made with it as context.
class TQtControl::TEventFilter : public QObject {
 public:
  explicit TEventFilter(TQtControl& owner) : owner_(owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    return owner_.FilterEvent(watched, event);
  }

 private:
  TQtControl& owner_;
};

TQtControl::TQtControl(TControl& control, QWidget* widget)
    : control_(control), widget_(widget), context_(std::make_unique<TEventFilter>(*this)) {
  // Stored as a void* made from a TQtControl*, the exact type OfWidget casts back to; another
  // pointer type would break the round trip.
  widget->setProperty(kPeerProperty, QVariant::fromValue(static_cast<void*>(this)));
  WatchEvents(widget);
}

TQtControl::~TQtControl() {
  context_.reset();  // no signal or event reaches this adapter any more
  if (!widget_) return;
  // The widget lives on until the loop deletes it; with the property cleared, OfWidget cannot
  // return the freed adapter.
  widget_->setProperty(kPeerProperty, QVariant());
  widget_->hide();
  widget_->deleteLater();  // not now: the widget may be inside one of its own signals
}

void TQtControl::WatchEvents(QWidget* widget) { widget->installEventFilter(context_.get()); }

TQtControl* TQtControl::Of(const TControl& control) {
  return dynamic_cast<TQtControl*>(control.Peer());
}

TQtControl* TQtControl::OfWidget(const QWidget& widget) {
  const QVariant peer = widget.property(kPeerProperty);
  return peer.isValid() ? static_cast<TQtControl*>(peer.value<void*>()) : nullptr;
}

QWidget* TQtControl::ParentWidget(const TControl& control) {
  TQtControl* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  return parent ? parent->Container() : nullptr;
}

void TQtControl::ShowAll() {
  // Visibility comes last, so a child widget appears with the rest of its state already set.
  for (TAspect aspect : {asBounds, asEnabled, asFont, asColor, asText, asReadOnly, asColumns,
                         asImages, asItems, asSelection, asChecked, asValue, asMenu, asModal,
                         asCursor, asHint, asWindow, asVisible}) {
    Changed(aspect, -1);
  }
}

int TQtControl::TextHeight() const { return widget_ ? TextFitHeight(*widget_) : 0; }

void TQtControl::Changed(TAspect aspect, int index) {
  // Qt may have deleted the widget along with its parent; the QPointer is then null.
  if (!widget_) return;
  TApplyingScope applying(*this);
  const bool window = widget_->isWindow();
  switch (aspect) {
    case asBounds:
      if (!window) {
        widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
        if (TQtControl* parent = control_.Parent() ? Of(*control_.Parent()) : nullptr) {
          parent->ChildMoved();
        }
      }
      break;
    case asVisible:
      if (!window) widget_->setVisible(control_.Visible());
      break;
    case asEnabled:
      widget_->setEnabled(control_.Enabled());
      break;
    case asFont: {
      widget_->setFont(ToQFont(control_.Font(), QApplication::font()));
      const TColor color = control_.Font().Color;
      // A default colour is written only over an earlier palette, whose text colours would
      // otherwise stay.
      if (color == clDefault && !widget_->testAttribute(Qt::WA_SetPalette)) break;
      QPalette palette = widget_->palette();
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color == clDefault ? QApplication::palette().color(role)
                                                  : ToQColor(color));
      }
      widget_->setPalette(palette);
      break;
    }
    case asColor: {
      // A widget that never had a colour of its own keeps following the application's palette.
      if (control_.Color() == clDefault && !widget_->testAttribute(Qt::WA_SetPalette)) break;
      const QPalette::ColorRole role = ColorRole();
      QPalette palette = widget_->palette();
      palette.setColor(role, control_.Color() == clDefault ? QApplication::palette().color(role)
                                                           : ToQColor(control_.Color()));
      widget_->setPalette(palette);
      // Without this a plain child widget does not paint its Window colour and its parent shows
      // through.
      if (role == QPalette::Window) widget_->setAutoFillBackground(control_.Color() != clDefault);
      break;
    }
    case asCursor:
      // The default is the cursor of the widget's kind (an edit's I-beam).
      if (control_.Cursor() == crDefault) {
        widget_->unsetCursor();
      } else {
        widget_->setCursor(ToQtCursor(control_.Cursor()));
      }
      break;
    case asHint:
      widget_->setToolTip(ToQString(control_.Hint()));
      break;
    case asFocus:
      widget_->setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
  // Runs for every aspect, also those set above, and still within the applying scope.
  Apply(aspect, index);
}

bool TQtControl::FilterEvent(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* control = dynamic_cast<TWinControl*>(&control_);
      const auto* key = static_cast<QKeyEvent*>(event);
      const uint16_t code = ToVirtualKey(key->key());
      if (!control || FocusOwner(widget_) != this) return false;
      const std::string typed = FromQString(key->text());
      bool handled = false;
      // A key without a code, such as "+", skips UserKeyDown but can still type its character
      // below.
      bool alive = code == 0 || UserAction([&] {
        handled = control->UserKeyDown(code, ToShiftState(key->modifiers()));
      });
      // The text is in Windows-1252 here, so a typed "é" is one byte; keys without text, such as
      // the arrows, stop here.
      if (alive && !handled && typed.size() == 1) {
        alive = UserAction([&] { handled = control->UserKeyPress(typed[0]); });
      }
      // Also true once the adapter is freed, so that the widget does not act on a key after its
      // control is gone.
      return handled || !alive;
    }
    case QEvent::KeyRelease: {
      auto* control = dynamic_cast<TWinControl*>(&control_);
      const auto* key = static_cast<QKeyEvent*>(event);
      const uint16_t code = ToVirtualKey(key->key());
      // A held key can send pairs of release and press; skipping the repeated releases gives many
      // UserKeyDown calls but one UserKeyUp.
      if (!control || code == 0 || key->isAutoRepeat() || FocusOwner(widget_) != this) return false;
      bool handled = false;
      const bool alive = UserAction([&] {
        handled = control->UserKeyUp(code, ToShiftState(key->modifiers()));
      });
      return handled || !alive;
    }
    case QEvent::FocusIn:
      // Focus reaching another watched widget, such as a viewport, does not count as the control
      // gaining it.
      if (watched == widget_) UserAction([this] { control_.UserFocus(); });
      return false;
    case QEvent::MouseButtonDblClick:
      return !UserAction([this] { control_.UserDblClick(); });
    case QEvent::MouseMove:
      // The model began a drag at the press; it starts once the mouse moves with the button held.
      if (!control_.Dragging() ||
          !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        return false;
      }
      RunDrag();
      return true;
    case QEvent::ContextMenu: {
      if (!control_.PopupMenu()) return false;
      const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
      UserAction([&] { control_.UserContextPopup(at.x(), at.y()); });
      return true;
    }
    default:
      return false;
  }
}

void TQtControl::RunDrag() {
  auto* drag = new QDrag(widget_);
  auto* data = new QMimeData;
  data->setData(kDragFormat, QByteArray());
  drag->setMimeData(data);
  // alive_ goes with the adapter, so an expired copy means that no member may be touched.
  const std::weak_ptr<int> alive = alive_;
  drag->exec(Qt::CopyAction);  // runs the loop until the drop or Escape
  if (!alive.expired()) control_.EndDrag();  // unless the control went during the drag
}

void TQtControl::ShowException(const std::exception& e) {
  if (TApplication* application = Application()) application->ShowException(e);
}

}  // namespace tav
