// Every window that form_png renders shows its texts whole, at the desktop's font size and at
// 150 % of it: no caption, chosen item, tab or column caption is wider or higher than the control
// that shows it, reaches out of the control's parent or lies under another control; a cell of a
// list, tree or table that its column or the edge of its view cuts has its whole text as its
// hint; no control reaches out of its window or lies on another; the window fits a small screen
// and its title is a person's words.
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>
#include <tuple>
#include <vector>

#include "tests/form_png/form_png.h"
#include "ui/controls/dotted_line.h"
#include "ui/controls/edit.h"
#include "ui/qt/qt_control.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {
namespace {

QString OwnText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
    QStringList captions;
    for (int tab = 0; tab < tabs->count(); ++tab) captions << tabs->tabText(tab);
    return captions.join(" | ");
  }
  return {};
}

std::string Text(const char* kind, const QString& text) {
  return std::string(kind) + " \"" + text.toStdString() + "\"";
}

std::string Cut(const char* kind, const QString& text, int needed, int width) {
  return Text(kind, text) + " needs " + std::to_string(needed) + " pixels and has " +
         std::to_string(width);
}

// A widget painted over the text widget: a sibling later in the stacking order that overlaps it.
const QWidget* Covering(const QWidget& widget, const QWidget& window) {
  const QObjectList& siblings = widget.parentWidget()->children();
  for (qsizetype i = siblings.indexOf(&widget) + 1; i < siblings.size(); ++i) {
    const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
    if (sibling && sibling->isVisibleTo(&window) && !sibling->isWindow() &&
        sibling->geometry().intersects(widget.geometry())) {
      return sibling;
    }
  }
  return nullptr;
}

// The texts of the window's shown widgets that do not show whole: wider than their widget,
// out of their parent, or under another widget.
std::vector<std::string> CutTexts(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    const char* kind = widget->metaObject()->className();
    // A control's own widget: the parts of a widget follow its height.
    if (const int needed = TQtControl::OfWidget(*widget) ? TextFitHeight(*widget) : 0;
        needed > widget->height()) {
      cut.push_back(Text(kind, OwnText(*widget)) + " needs a height of " + std::to_string(needed) +
                    " pixels and has " + std::to_string(widget->height()));
    }
    if (const int needed = TextFitWidth(*widget); needed > widget->width()) {
      cut.push_back(Cut(kind, OwnText(*widget), needed, widget->width()));
    } else if (needed > 0 && !widget->parentWidget()->rect().contains(widget->geometry())) {
      cut.push_back(Text(kind, OwnText(*widget)) + " reaches out of its parent");
    } else if (const QWidget* covering = needed > 0 ? Covering(*widget, window) : nullptr) {
      cut.push_back(Text(kind, OwnText(*widget)) + " lies under " +
                    Text(covering->metaObject()->className(), OwnText(*covering)));
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget);
        tabs && tabs->count() > 0 && tabs->sizeHint().height() > tabs->height()) {
      cut.push_back(Text("tab row", OwnText(*tabs)) + " is lower than its captions");
    }
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    for (int section = 0; header && section < header->count(); ++section) {
      const int width = header->isSectionHidden(section) ? 0 : header->sectionSize(section);
      const int needed = HeaderFitWidth(*header, section);
      if (width > 0 && needed > width) {
        cut.push_back(Cut("column", header->model()->headerData(section, Qt::Horizontal).toString(),
                          needed, width));
      }
    }
  }
  return cut;
}

// The indexes of the view's cells in its rows area, a tree's rows under expanded parents only.
std::vector<QModelIndex> CellsInView(const QAbstractItemView& view) {
  std::vector<QModelIndex> cells;
  const QAbstractItemModel& model = *view.model();
  const auto* tree = qobject_cast<const QTreeView*>(&view);
  const auto* table = qobject_cast<const QTableView*>(&view);
  const QRect rows = view.viewport()->rect();
  std::vector<QModelIndex> parents{QModelIndex()};
  while (!parents.empty()) {
    const QModelIndex parent = parents.back();
    parents.pop_back();
    for (int row = 0; row < model.rowCount(parent); ++row) {
      for (int column = 0; column < model.columnCount(parent); ++column) {
        const QModelIndex cell = model.index(row, column, parent);
        const bool hidden = (tree && tree->isColumnHidden(column)) ||
                            (table && (table->isColumnHidden(column) || table->isRowHidden(row)));
        const QRect place = view.visualRect(cell);
        if (!hidden && place.width() > 0 && place.top() < rows.bottom() &&
            place.bottom() > rows.top()) {
          cells.push_back(cell);
        }
      }
      const QModelIndex first = model.index(row, 0, parent);
      if (tree && tree->isExpanded(first)) parents.push_back(first);
    }
  }
  return cells;
}

// The cells of the window's lists, trees and tables that show their text cut, by their column or
// by the edge of the rows' area, without their whole text as their hint.
std::vector<std::string> CutCells(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
    if (!view->isVisibleTo(&window) || !view->model() || qobject_cast<const QHeaderView*>(view)) {
      continue;
    }
    for (const QModelIndex& cell : CellsInView(*view)) {
      const QString text = cell.data(Qt::DisplayRole).toString();
      const QRect place = view->visualRect(cell);
      const int shown = std::min(place.right() + 1, view->viewport()->width()) -
                        std::max(place.left(), 0);
      const int needed = CellFitWidth(*view, cell);
      if (!text.isEmpty() && needed > shown && cell.data(Qt::ToolTipRole).toString() != text) {
        cut.push_back(Cut("cell without its text as hint", text, needed, shown));
      }
    }
  }
  return cut;
}

// A title is a person's words: not blank, and no class name (one word with a capital inside it,
// such as "ParWizardForm"). A blank at its end is the window's own ("Login Info ").
std::vector<std::string> TitleFaults(const QWidget& window) {
  if (!window.isWindow()) return {};  // a part of a window shown alone
  const QString title = window.windowTitle();
  const bool class_name =
      !title.contains(' ') &&
      std::any_of(title.begin() + std::min<qsizetype>(1, title.size()), title.end(),
                  [](QChar c) { return c.isUpper(); }) &&
      std::any_of(title.begin(), title.end(), [](QChar c) { return c.isLower(); });
  if (title.trimmed().isEmpty() || class_name) {
    return {Text("title", title) + " is no person's words"};
  }
  return {};
}

// The control's class, and its name or else its text.
std::string ControlName(const QWidget& widget) {
  const TControl& control = TQtControl::OfWidget(widget)->Control();
  int status = 0;
  char* const kind = abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status);
  const std::string text = std::string(status == 0 ? kind : typeid(control).name()) + " " +
                           (control.Name().empty()
                                ? "\"" + OwnText(widget).toStdString() + "\""
                                : control.Name());
  std::free(kind);
  const QRect g = widget.geometry();
  return text + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
         std::to_string(g.width()) + "x" + std::to_string(g.height());
}

// Controls that lie on others by design: what draws nothing (an empty label or panel, a bevel),
// a dotted line drawn across the rows it connects, an editor over a list's cell.
bool MayOverlap(const QWidget& widget) {
  const TControl& control = TQtControl::OfWidget(widget)->Control();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    const auto* container = dynamic_cast<const TWinControl*>(&control);
    return label->text().isEmpty() && label->pixmap().isNull() &&
           (!container || container->ControlCount() == 0);
  }
  if (const auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->Borderless;
  return dynamic_cast<const TDottedLine*>(&control) != nullptr;
}

// The window's shown controls that reach out of the control or window that holds them, or that
// lie on another control of it.
std::vector<std::string> MisplacedControls(const QWidget& window) {
  std::vector<std::string> misplaced;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window) || !TQtControl::OfWidget(*widget)) continue;
    const QWidget& parent = *widget->parentWidget();
    if (!parent.rect().contains(widget->geometry())) {
      misplaced.push_back(ControlName(*widget) + " reaches out of its parent");
    }
    const QObjectList& siblings = parent.children();
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
      const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
      if (sibling && sibling->isVisibleTo(&window) && TQtControl::OfWidget(*sibling) &&
          sibling->geometry().intersects(widget->geometry()) && !MayOverlap(*widget) &&
          !MayOverlap(*sibling)) {
        misplaced.push_back(ControlName(*widget) + " lies under " + ControlName(*sibling));
      }
    }
  }
  return misplaced;
}

// Every form at each font scale; the checks are three suites, so that CTest runs them side by side.
using TFormAtScale = std::tuple<std::string, int>;
class FormTextFitTest : public testing::TestWithParam<TFormAtScale> {};
class FormPlacementTest : public testing::TestWithParam<TFormAtScale> {};
class FormScreenFitTest : public testing::TestWithParam<TFormAtScale> {};

TEST_P(FormTextFitTest, EveryTextOfTheWindowFitsItsControl) {
  const auto& [name, font_scale] = GetParam();
  std::vector<std::string> cut;
  ASSERT_TRUE(form_png::ShowForm(name, font_scale, [&cut](QWidget& window) {
    cut = CutTexts(window);
    for (const auto& check : {CutCells, TitleFaults}) {
      for (std::string& fault : check(window)) cut.push_back(std::move(fault));
    }
    return true;
  }));
  for (const std::string& text : cut) ADD_FAILURE() << text;
}

TEST_P(FormPlacementTest, EveryControlLiesInItsWindowBesideTheOthers) {
  const auto& [name, font_scale] = GetParam();
  std::vector<std::string> misplaced;
  ASSERT_TRUE(form_png::ShowForm(name, font_scale, [&misplaced](QWidget& window) {
    misplaced = MisplacedControls(window);
    return true;
  }));
  for (const std::string& control : misplaced) ADD_FAILURE() << control;
}

// With its title bar and frame, the window fits the work area of a small screen and lies in it.
TEST_P(FormScreenFitTest, TheWindowFitsTheScreen) {
  const auto& [name, font_scale] = GetParam();
  QSize framed;
  QRect place;
  QRect work_area;
  ASSERT_TRUE(form_png::ShowForm(name, font_scale, [&](QWidget& window) {
    // A maximised window is the desktop's to frame within the work area.
    framed = window.isMaximized() ? window.frameGeometry().size()
                                  : window.size() + QSize(2 * form_png::kFrameWidth,
                                                          form_png::kTitleHeight +
                                                              form_png::kFrameWidth);
    place = window.isWindow() ? window.geometry() : QRect();
    work_area = window.screen()->availableGeometry();
    return true;
  }));
  EXPECT_LE(framed.width(), form_png::kScreenWidth);
  EXPECT_LE(framed.height(), form_png::kScreenHeight);
  if (!place.isNull()) {
    EXPECT_TRUE(work_area.contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
  }
}

auto EveryFormAtEachScale() {
  return testing::Combine(testing::ValuesIn(form_png::FormNames()),
                          testing::ValuesIn(form_png::kFontScales));
}

std::string FormAtScaleName(const testing::TestParamInfo<TFormAtScale>& form) {
  return std::get<0>(form.param) + "_" + std::to_string(std::get<1>(form.param));
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormTextFitTest, EveryFormAtEachScale(), FormAtScaleName);
INSTANTIATE_TEST_SUITE_P(EveryForm, FormPlacementTest, EveryFormAtEachScale(), FormAtScaleName);
INSTANTIATE_TEST_SUITE_P(EveryForm, FormScreenFitTest, EveryFormAtEachScale(), FormAtScaleName);

}  // namespace
}  // namespace tav
