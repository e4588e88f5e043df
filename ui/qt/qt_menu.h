#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>
#include <unordered_map>

#include "ui/menu.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tav {

// A main menu as a menu bar (the form's window takes it) or a popup menu as a menu, with one
// action per entry; choosing one is the user's click on the entry.
class TQtMenu : public TMenuPeer {
 public:
  explicit TQtMenu(TMenu& menu);
  ~TQtMenu() override;

  QMenuBar* MenuBar() const;  // nullptr for a popup menu
  QWidget* Widget() const { return widget_; }

  void Changed(const TMenuItem* item) override;
  void Popup(int screen_x, int screen_y) override;

 private:
  void Build();
  void AddEntries(QWidget* target, TMenuItem& parent);
  void ShowEntry(QAction* action, const TMenuItem& item) const;

  TMenu& menu_;
  QPointer<QWidget> widget_;  // the menu bar or the popup menu
  std::unique_ptr<QObject> context_;
  std::unordered_map<const TMenuItem*, QAction*> actions_;
};

}  // namespace tav
