// Every window that form_png renders shows its texts whole, at the desktop's font size and at
// 150 % of it: no caption, chosen item, tab or column caption is wider than the control that shows
// it, reaches out of the control's parent or lies under another control; a cell of a list, tree or
// table that its column or the edge of its view cuts has its whole text as its hint; the window's
// title is a person's words.
#include <gtest/gtest.h>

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
#include <string>
#include <tuple>
#include <vector>

#include "tests/form_png/form_png.h"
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

// A title is a person's words: not empty, no blank at either end, and no class name (one word
// with a capital inside it, such as "ParWizardForm").
std::vector<std::string> TitleFaults(const QWidget& window) {
  if (!window.isWindow()) return {};  // a part of a window shown alone
  const QString title = window.windowTitle();
  const bool class_name =
      !title.contains(' ') &&
      std::any_of(title.begin() + std::min<qsizetype>(1, title.size()), title.end(),
                  [](QChar c) { return c.isUpper(); }) &&
      std::any_of(title.begin(), title.end(), [](QChar c) { return c.isLower(); });
  if (title.trimmed().isEmpty() || title.trimmed() != title || class_name) {
    return {Text("title", title) + " is no person's words"};
  }
  return {};
}

class FormFitTest : public testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(FormFitTest, EveryTextOfTheWindowFitsItsControl) {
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

INSTANTIATE_TEST_SUITE_P(EveryForm, FormFitTest,
                         testing::Combine(testing::ValuesIn(form_png::FormNames()),
                                          testing::ValuesIn(form_png::kFontScales)),
                         [](const testing::TestParamInfo<FormFitTest::ParamType>& form) {
                           return std::get<0>(form.param) + "_" +
                                  std::to_string(std::get<1>(form.param));
                         });

}  // namespace
}  // namespace tav
