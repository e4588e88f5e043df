/*
 * Works out how much room widgets, header sections and item view cells need to show their text
 * uncut. TextFitWidth and TextFitHeight find the widget's class by casts and pass on to a measure
 * for it, which mostly asks the widget's own style, so that frames and arrows count as they are
 * drawn. A result of 0 means that the widget makes no demand. Nothing here changes a widget;
 * callers get numbers for the text, font and style of the moment.
 */
#include "ui/qt/qt_text_fit.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace tav {

namespace {

// With this flag an ampersand that marks a shortcut key takes no room: "&Open" measures as "Open".
QSize TextSize(const QWidget& widget, const QString& text) {
  return widget.fontMetrics().size(Qt::TextShowMnemonic, text);
}

int PushButtonWidth(const QPushButton& button) {
  if (button.text().isEmpty()) return 0;
  QStyleOptionButton option;
  option.initFrom(&button);
  // Some styles keep extra room around an auto-default button, so without this feature in the
  // option the width could come out too small.
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  // Without its text in the option: some styles give every captioned button a least width of
  // their own, which is no need of the text.
  return button.style()
      ->sizeFromContents(QStyle::CT_PushButton, &option, TextSize(button, button.text()), &button)
      .width();
}

// A tool button shows its text unless it shows an image only; one without an image shows the
// text whatever its style.
int ToolButtonWidth(const QToolButton& button) {
  const bool image_only =
      button.toolButtonStyle() == Qt::ToolButtonIconOnly && !button.icon().isNull();
  if (image_only || button.text().isEmpty()) return 0;
  QStyleOptionToolButton option;
  option.initFrom(&button);
  option.toolButtonStyle = Qt::ToolButtonTextOnly;
  option.text = button.text();
  const int text = button.style()
                       ->sizeFromContents(QStyle::CT_ToolButton, &option,
                                          TextSize(button, button.text()), &button)
                       .width();
  // The size hint counts the image where the button shows one beside its text, but leaves the text
  // out for an icon-only style. The larger of the two covers both cases.
  return std::max(text, button.sizeHint().width());
}

}  // namespace

int EditWidth(const QLineEdit& edit, const QString& text) {
  if (text.isEmpty()) return 0;
  const QMargins margins = edit.textMargins() + edit.contentsMargins();
  // The frame and the margin the style keeps around the text.
  constexpr int kHorizontalMargin = 2;
  const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  // A text of 50 pixels without margins, in a frame of 1, needs 50 + 2 * (1 + 2) = 56.
  return edit.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() +
         2 * (frame + kHorizontalMargin);
}

int ComboBoxWidth(const QComboBox& combo, const QString& text) {
  if (text.isEmpty()) return 0;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  // The text is the caller's and need not be the current one, so any item can be measured without
  // selecting it.
  option.currentText = text;
  return combo.style()
      ->sizeFromContents(QStyle::CT_ComboBox, &option, TextSize(combo, text), &combo)
      .width();
}

int TextFitWidth(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    // A label that wraps can break its text at many widths, so it has no single least width to
    // report.
    if (label->wordWrap() || label->text().trimmed().isEmpty()) return 0;
    return label->sizeHint().width();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    return PushButtonWidth(*button);
  }
  if (const auto* button = qobject_cast<const QToolButton*>(&widget)) {
    return ToolButtonWidth(*button);
  }
  if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget)) {
    return static_cast<const QAbstractButton&>(widget).text().isEmpty()
               ? 0
               : widget.sizeHint().width();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
    return group->title().isEmpty() ? 0 : group->minimumSizeHint().width();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    return ComboBoxWidth(*combo, combo->currentText());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    // displayText is what the edit paints, so under a password echo mode the mask characters are
    // measured and not the text behind them.
    return edit->isReadOnly() ? EditWidth(*edit, edit->displayText()) : 0;
  }
  if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
    if (!tabs->usesScrollButtons()) return tabs->count() > 0 ? tabs->sizeHint().width() : 0;
    int widest = 0;  // each tab scrolls into sight whole
    for (int tab = 0; tab < tabs->count(); ++tab) {
      widest = std::max(widest, tabs->tabRect(tab).width());
    }
    // A widest tab of 80 pixels and scroll buttons of 16 give 80 + 2 * 16 = 112. A row without
    // tabs gives 0 and claims no room for the buttons.
    return widest > 0 ? widest + 2 * tabs->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth)
                      : 0;
  }
  return 0;
}

// Check boxes and radio buttons take the taller of text and mark: a font of 14 and a mark of 16
// give 16. Push buttons with a caption, framed edits, spin edits and combo boxes reach the sum at
// the end: a font of 14 in a frame of 1 gives 14 + 2 * (1 + 1) = 18.
int TextFitHeight(const QWidget& widget) {
  const int text = widget.fontMetrics().height();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().height();
  }
  const QStyle& style = *widget.style();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (qobject_cast<const QCheckBox*>(button)) {
      return std::max(text, style.pixelMetric(QStyle::PM_IndicatorHeight, nullptr, button));
    }
    if (qobject_cast<const QRadioButton*>(button)) {
      return std::max(text,
                      style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, button));
    }
    // Check boxes and radio buttons have returned by now, so this turns away tool buttons and
    // other button classes along with push buttons that have no caption.
    if (!qobject_cast<const QPushButton*>(button) || button->text().isEmpty()) return 0;
  } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && !edit->hasFrame()) {
    return text;
  } else if (!edit && !qobject_cast<const QComboBox*>(&widget) &&
             !qobject_cast<const QAbstractSpinBox*>(&widget)) {
    return 0;
  }
  // The frame and the pixel the style keeps above and below the text.
  return text + 2 * (style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget) + 1);
}

int HeaderFitWidth(const QHeaderView& header, int section) {
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.section = section;
  option.text =
      header.model() ? header.model()->headerData(section, header.orientation()).toString() : "";
  if (option.text.isEmpty()) return 0;
  // The style measures the caption from the option itself, so the contents size passed is left
  // empty.
  return header.style()
      ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
      .width();
}

double TextScale(const QWidget& widget) {
  constexpr double kDesignedDotsPerInch = 96;
  // 144 dots per inch give 1.5; 72 would give 0.75 and is held at 1.
  return std::max(1.0, widget.logicalDpiX() / kDesignedDotsPerInch);
}

int CellFitWidth(const QAbstractItemView& view, const QModelIndex& index) {
  // For an invalid index the view returns an invalid size, whose width is -1; the check turns that
  // into 0.
  return index.isValid() ? view.sizeHintForIndex(index).width() : 0;
}

QString CutCellText(const QAbstractItemView& view, const QModelIndex& index) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return {};
  const QRect cell = view.visualRect(index);
  // QRect's right edge is the last pixel inside, hence the + 1. A cell 100 wide that starts at -10
  // in a viewport of 60 shows min(90, 60) - 0 = 60 pixels, so a text that needs 80 counts as cut.
  const int shown = std::min(cell.right() + 1, view.viewport()->width()) - std::max(cell.left(), 0);
  return CellFitWidth(view, index) > shown ? text : QString();
}

}  // namespace tav
