/*
 * Keeps a Qt menu bar or popup menu in step with a menu of the model. Sync compares the actions of
 * one widget with the entries of one parent and makes, drops or moves just those that differ,
 * while actions_ leads from an entry to its action. A submenu waits in unopened_ without actions
 * until it first opens, and from then on follows its entries' changes. Entries serve as keys by
 * address, and dropping goes by the action, so that it does not read an entry that may be gone.
 */
#include "ui/qt/qt_menu.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/keys.h"
#include "ui/qt/qt_convert.h"

namespace tav {

namespace {

// An action shows an entry of its kind: a separator, a submenu or a plain entry.
bool IsOfKind(QAction* action, const TMenuItem& item) {
  if (item.IsSeparator()) return action->isSeparator();
  if (item.Count() > 0) return action->menu() != nullptr;
  return !action->isSeparator() && !action->menu();
}

}  // namespace

TQtMenu::TQtMenu(TMenu& menu) : menu_(menu) {
  if (dynamic_cast<TMainMenu*>(&menu)) {
    widget_ = new QMenuBar;
  } else {
    auto* popup = new QMenu;
    popup->setToolTipsVisible(true);
    widget_ = popup;
  }
  Sync(widget_, menu_.Items());
}

TQtMenu::~TQtMenu() {
  // First the receiver, which cuts the connections whose handlers hold this object and its
  // entries: the widget lives on until the event loop deletes it.
  receiver_.reset();
  // The pointer is null by now if a window that took the menu bar has already destroyed it.
  if (widget_) widget_->deleteLater();
}

QMenuBar* TQtMenu::MenuBar() const { return qobject_cast<QMenuBar*>(widget_); }

void TQtMenu::Sync(QWidget* target, const TMenuItem& parent) {
  std::vector<QAction*> wanted;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    const auto found = actions_.find(item);
    QAction* action = found == actions_.end() ? nullptr : found->second;
    if (action && !IsOfKind(action, *item)) {
      DropEntry(target, action);
      action = nullptr;
    }
    wanted.push_back(action ? action : MakeEntry(target, *item));
  }
  for (QAction* action : target->actions()) {
    if (std::find(wanted.begin(), wanted.end(), action) == wanted.end()) DropEntry(target, action);
  }
  // insertAction moves an action the widget already has. For A B C wanted as A C B, step 1 puts C
  // before B and step 2 finds B in place; past the end, the null pointer appends.
  for (qsizetype i = 0; i < static_cast<qsizetype>(wanted.size()); ++i) {
    const QList<QAction*> present = target->actions();
    if (i < present.size() && present[i] == wanted[i]) continue;
    target->insertAction(i < present.size() ? present[i] : nullptr, wanted[i]);
  }
}

// Shown before it joins target, so that target takes it in once.
QAction* TQtMenu::MakeEntry(QWidget* target, TMenuItem& item) {
  QAction* action = nullptr;
  if (item.IsSeparator()) {
    action = new QAction(target);
    action->setSeparator(true);
  } else if (item.Count() > 0) {
    auto* submenu = new QMenu(target);
    submenu->setToolTipsVisible(true);
    unopened_.insert(submenu);
    QObject::connect(submenu, &QMenu::aboutToShow, receiver_.get(), [this, submenu, &item] {
      // The erase succeeds at the first opening alone, so the submenu is filled once here; later
      // changes come through EntriesChanged.
      if (unopened_.erase(submenu) > 0) Sync(submenu, item);
    });
    action = submenu->menuAction();
  } else {
    action = new QAction(target);
    QObject::connect(action, &QAction::triggered, receiver_.get(), [&item] {
      // An exception must not pass through Qt's event handling, so it ends here and is shown.
      try {
        item.Click();
      } catch (const std::exception& e) {
        if (TApplication* application = Application()) application->ShowException(e);
      }
    });
  }
  actions_[&item] = action;
  ShowEntry(action, item);
  return action;
}

void TQtMenu::DropEntry(QWidget* target, QAction* action) {
  // Out of the widget at once but deleted later, since the change may come from a handler that
  // this very action is still running.
  target->removeAction(action);
  Forget(action);
  QObject::disconnect(action, nullptr, receiver_.get(), nullptr);
  if (QMenu* submenu = action->menu()) {
    QObject::disconnect(submenu, nullptr, receiver_.get(), nullptr);
    submenu->deleteLater();  // it owns its action
  } else {
    action->deleteLater();
  }
}

void TQtMenu::Forget(QAction* action) {
  if (QMenu* submenu = action->menu()) {
    unopened_.erase(submenu);
    // Goes down through the nested submenus first, so that no action about to be deleted with them
    // stays in the map.
    for (QAction* entry : submenu->actions()) Forget(entry);
  }
  std::erase_if(actions_, [action](const auto& entry) { return entry.second == action; });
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
  // Checkable just while checked: Qt toggles a checkable action when it is chosen, and an
  // unchecked entry must not gain a tick that way.
  action->setCheckable(item.Checked());
  action->setChecked(item.Checked());
  action->setIcon(ImageIcon(menu_.Images, item.ImageIndex()));
}

void TQtMenu::ItemChanged(const TMenuItem& item) {
  if (!widget_) return;
  const auto found = actions_.find(&item);
  if (found != actions_.end() && IsOfKind(found->second, item)) {
    ShowEntry(found->second, item);
  } else if (item.Parent()) {
    EntriesChanged(*item.Parent());  // a separator now, or no longer
  }
}

void TQtMenu::EntriesChanged(const TMenuItem& parent) {
  if (!widget_) return;
  if (&parent == &menu_.Items()) {
    Sync(widget_, parent);
    return;
  }
  const auto found = actions_.find(&parent);
  if (found != actions_.end() && IsOfKind(found->second, parent) && found->second->menu()) {
    QMenu* submenu = found->second->menu();
    // An unopened submenu needs nothing now, as it reads the entries it has when it opens.
    if (!unopened_.contains(submenu)) Sync(submenu, parent);
  } else if (parent.Parent()) {
    // Climbs until a parent is shown as a submenu or is the root. A plain entry given its first
    // child is thus replaced by its parent's Sync.
    EntriesChanged(*parent.Parent());  // the entry becomes a submenu, or stops being one
  }
}

void TQtMenu::Popup(int screen_x, int screen_y) {
  if (auto* popup = qobject_cast<QMenu*>(widget_)) popup->popup(QPoint(screen_x, screen_y));
}

}  // namespace tav
