#include "ui/qt/qt_menu.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <string>

#include "ui/application.h"
#include "ui/keys.h"
#include "ui/qt/qt_convert.h"

namespace tav {

TQtMenu::TQtMenu(TMenu& menu) : menu_(menu), context_(std::make_unique<QObject>()) {
  if (dynamic_cast<TMainMenu*>(&menu)) {
    widget_ = new QMenuBar;
  } else {
    auto* popup = new QMenu;
    popup->setToolTipsVisible(true);
    widget_ = popup;
  }
  Build();
}

TQtMenu::~TQtMenu() {
  context_.reset();
  if (widget_) widget_->deleteLater();
}

QMenuBar* TQtMenu::MenuBar() const { return qobject_cast<QMenuBar*>(widget_); }

void TQtMenu::Build() {
  context_ = std::make_unique<QObject>();  // drops the connections of the old entries
  for (QAction* action : widget_->actions()) {
    widget_->removeAction(action);
    if (action->menu())
      action->menu()->deleteLater();  // a submenu, which owns its action
    else
      action->deleteLater();
  }
  actions_.clear();
  AddEntries(widget_, menu_.Items());
}

void TQtMenu::AddEntries(QWidget* target, TMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    QAction* action = nullptr;
    if (item->IsSeparator()) {
      action = new QAction(target);
      action->setSeparator(true);
    } else if (item->Count() > 0) {
      auto* submenu = new QMenu(target);
      submenu->setToolTipsVisible(true);
      AddEntries(submenu, *item);
      action = submenu->menuAction();
    } else {
      action = new QAction(target);
      QObject::connect(action, &QAction::triggered, context_.get(), [item] {
        try {
          item->Click();
        } catch (const std::exception& e) {
          if (TApplication* application = Application()) application->ShowException(e);
        }
      });
    }
    target->addAction(action);
    actions_[item] = action;
    ShowEntry(action, *item);
  }
}

void TQtMenu::ShowEntry(QAction* action, const TMenuItem& item) const {
  // The model takes the short cut's key itself: Qt only names it in the menu, and fires it at
  // most while the open menu has the focus.
  const TAction* command = item.Action();
  action->setShortcut(ToQKeySequence(command ? command->ShortCut : 0));
  action->setShortcutContext(Qt::WidgetShortcut);
  if (!item.IsSeparator()) action->setText(ToQString(item.Caption()));
  action->setToolTip(ToQString(item.Hint()));
  action->setEnabled(item.Enabled());
  action->setVisible(item.Visible());
  action->setCheckable(item.Checked());
  action->setChecked(item.Checked());
  action->setIcon(ImageIcon(menu_.Images, item.ImageIndex()));
}

void TQtMenu::Changed(const TMenuItem* item) {
  if (!widget_) return;
  const auto found = item ? actions_.find(item) : actions_.end();
  if (found == actions_.end()) {
    Build();
  } else {
    ShowEntry(found->second, *item);
  }
}

void TQtMenu::Popup(int screen_x, int screen_y) {
  if (auto* popup = qobject_cast<QMenu*>(widget_)) popup->popup(QPoint(screen_x, screen_y));
}

}  // namespace tav
