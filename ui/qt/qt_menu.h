#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "ui/menu.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tav {

// A main menu as a menu bar (the form's window takes it) or a popup menu as a menu, with one
// action per entry; choosing one is the user's click on the entry. A submenu makes its actions
// when it first opens, and a change touches only the actions of the entries it changed: a menu
// bar lays itself out anew for each change of its own actions, and a window's menus hold a few
// hundred entries with their pictures.
class TQtMenu : public TMenuPeer {
 public:
  explicit TQtMenu(TMenu& menu);
  ~TQtMenu() override;

  QMenuBar* MenuBar() const;  // nullptr for a popup menu
  QWidget* Widget() const { return widget_; }

  void ItemChanged(const TMenuItem& item) override;
  void EntriesChanged(const TMenuItem& parent) override;
  void Popup(int screen_x, int screen_y) override;

 private:
  // Brings the actions of target in line with parent's entries: keeps those of the entries still
  // there, makes those of new entries and drops the others.
  void Sync(QWidget* target, const TMenuItem& parent);
  QAction* MakeEntry(QWidget* target, TMenuItem& item);
  void DropEntry(QWidget* target, QAction* action);
  void Forget(QAction* action);  // with the actions of its submenu
  void ShowEntry(QAction* action, const TMenuItem& item) const;

  TMenu& menu_;
  QPointer<QWidget> widget_;  // the menu bar or the popup menu
  // Takes the entries' signals: the entries may go before their widgets do.
  std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
  std::unordered_map<const TMenuItem*, QAction*> actions_;
  std::unordered_set<const QMenu*> unopened_;  // submenus without their actions yet
};

}  // namespace tav
