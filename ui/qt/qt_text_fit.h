#pragma once

class QAbstractItemView;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QModelIndex;
class QString;
class QWidget;

namespace tav {

// The least width at which a widget shows its own text whole, with what goes with it (frame,
// margins, check mark, arrow, image), by its font metrics and style: the caption of a label,
// button, check box, radio button, group box or tool button that shows text, the current text
// of a combo box, the text of a read-only edit and the captions of a tab row, none scrolled out
// of sight (of a tab row that scrolls: its widest tab beside the scroll buttons). 0 for widgets
// without such a text: an edit the user types into scrolls, and lists elide their cells.
int TextFitWidth(const QWidget& widget);

// The least height at which a widget shows its own text whole, with its frame or check mark: of a
// label that does not wrap its text, a check box, radio button or push button with a caption, an
// edit, spin edit or combo box. 0 for other widgets, which lay out their text themselves.
int TextFitHeight(const QWidget& widget);

// The least width of an edit that shows the text whole.
int EditWidth(const QLineEdit& edit, const QString& text);

// The least width of a combo box that shows the text whole.
int ComboBoxWidth(const QComboBox& combo, const QString& text);

// The least width of a header section that shows its caption whole.
int HeaderFitWidth(const QHeaderView& header, int section);

// How many times larger than designed a widget shows its texts: its logical dots per inch over
// 96, at least 1.
double TextScale(const QWidget& widget);

// The least width at which a view shows a cell whole: its text with its image, check box and
// margins (a tree's indentation not included).
int CellFitWidth(const QAbstractItemView& view, const QModelIndex& index);

// The whole text of a cell that the view shows cut, by its column or by the edge of the rows'
// area where they are scrolled to; empty where it shows whole. A cell's hint.
QString CutCellText(const QAbstractItemView& view, const QModelIndex& index);

}  // namespace tav
