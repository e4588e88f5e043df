/*
 * Translates between the model's values and Qt's: texts, colours, fonts, icons, cursors,
 * alignments and keys. Only the icons keep state: a name is tried as a check box or option mark,
 * then in the icon theme, then among PNG renderings, whose search results are kept. Desktop
 * colours and marks come from the running application's palette and style, so the QApplication
 * must exist first. ToQKeySequence inverts ToVirtualKey by trying keys on it, which keeps the two
 * in step.
 */
#include "ui/qt/qt_convert.h"

#include <QtCore/QDirIterator>
#include <QtCore/QHash>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <algorithm>

#include "ui/code_page.h"

namespace tav {

QString ToQString(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

// "Save && &Quit" becomes "Save & Quit": the pair gives one "&" and skips its second half, the
// lone one is dropped. A "&" at the very end is dropped too.
QString PlainCaption(const std::string& caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      plain += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      plain += '&';
      ++i;
    }
  }
  return ToQString(plain);
}

// clDefault has no case here; TQtControl::Changed deals with it before calling.
QColor ToQColor(TColor color) {
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Button);
  if (color == clWindow) return QApplication::palette().color(QPalette::Base);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// An empty name or a size of 0 or less keeps the base's, but the four styles are set either way,
// so a bold base does not stay bold unless the font asks for it.
QFont ToQFont(const TFont& font, const QFont& base) {
  QFont result = base;
  if (!font.Name.empty()) result.setFamily(ToQString(font.Name));
  if (font.Size > 0) result.setPointSize(font.Size);
  result.setBold(font.Style & fsBold);
  result.setItalic(font.Style & fsItalic);
  result.setUnderline(font.Style & fsUnderline);
  result.setStrikeOut(font.Style & fsStrikeOut);
  return result;
}

namespace {

// Themes ship many symbolic icons only as SVG, which Qt reads only with its SVG plugin, and as
// PNG renderings named "NAME.symbolic.png", which its theme loader does not look for: those
// renderings of the current and the fallback theme, at every size found.
QIcon SymbolicRenderings(const QString& name) {
  QIcon icon;
  for (const QString& folder : QIcon::themeSearchPaths()) {
    for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
      // An empty name would make the search below run through every theme in the folder.
      if (theme.isEmpty()) continue;
      QDirIterator files(folder + "/" + theme, {name + ".symbolic.png"}, QDir::Files,
                         QDirIterator::Subdirectories);
      while (files.hasNext()) icon.addFile(files.next());
    }
    // Both themes of one folder are combined, but the first folder that yields a file ends the
    // search.
    if (!icon.isNull()) break;
  }
  return icon;
}

// The marks of a check box and of an option, as the style draws them in the windows' own
// controls: a picture of one reads as the control it stands for, in any theme. A mark takes the
// style's size, but keeps a pixel free on each side, so that marks side by side stand apart.
class TIndicatorIconEngine : public QIconEngine {
 public:
  TIndicatorIconEngine(QStyle::PrimitiveElement element, bool on) : element_(element), on_(on) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QStyle& style = *QApplication::style();
    // With a style size of 18, a 16 by 16 rect gives min(14, 14, 18) = 14, centred with one pixel
    // free on each side; a 24 by 24 rect gives the full 18.
    const int side = std::min({rect.width() - 2, rect.height() - 2,
                               style.pixelMetric(element_ == QStyle::PE_IndicatorCheckBox
                                                     ? QStyle::PM_IndicatorWidth
                                                     : QStyle::PM_ExclusiveIndicatorWidth)});
    QStyleOptionButton option;
    option.rect = QRect(0, 0, side, side);
    option.rect.moveCenter(rect.center());
    option.palette = QApplication::palette();
    option.state = on_ ? QStyle::State_On : QStyle::State_Off;
    if (mode != QIcon::Disabled) option.state |= QStyle::State_Enabled;
    // Drawn anew at each painting, so the mark follows a change of style or palette.
    style.drawPrimitive(element_, &option, painter);
  }
  QIconEngine* clone() const override { return new TIndicatorIconEngine(*this); }

 private:
  QStyle::PrimitiveElement element_;
  bool on_;
};

QIcon IndicatorIcon(const QString& name) {
  static const struct {
    const char* name;
    QStyle::PrimitiveElement element;
    bool on;
  } kIndicators[] = {{"checkbox-symbolic", QStyle::PE_IndicatorCheckBox, false},
                     {"checkbox-checked-symbolic", QStyle::PE_IndicatorCheckBox, true},
                     {"radio-symbolic", QStyle::PE_IndicatorRadioButton, false},
                     {"radio-checked-symbolic", QStyle::PE_IndicatorRadioButton, true}};
  for (const auto& indicator : kIndicators) {
    if (name == QLatin1String(indicator.name)) {
      // The QIcon owns the engine and deletes it.
      return QIcon(new TIndicatorIconEngine(indicator.element, indicator.on));
    }
  }
  return QIcon();
}

// The program's own marks come before the theme, so a theme's icon of the same name is not used
// for them.
QIcon ThemeIcon(const TImageList& images, int index) {
  const std::string& name = images.IconName(index);
  if (name.empty()) return QIcon();
  const QString theme_name = QString::fromStdString(name);
  if (QIcon indicator = IndicatorIcon(theme_name); !indicator.isNull()) return indicator;
  QIcon icon = QIcon::fromTheme(theme_name);
  // No sizes means that the theme gave nothing Qt can draw; only symbolic names have renderings to
  // fall back on.
  if (!icon.availableSizes().isEmpty() || !theme_name.endsWith("-symbolic")) return icon;
  // Searched once per name; icons are made on the GUI thread only.
  static QHash<QString, QIcon> renderings;
  auto found = renderings.find(theme_name);
  // A search without a result is stored as a null icon, so the folders are not read again for that
  // name.
  if (found == renderings.end()) found = renderings.insert(theme_name, SymbolicRenderings(theme_name));
  return found->isNull() ? icon : *found;
}

}  // namespace

QIcon ImageIcon(const TImageList* images, int index, const TImageList* state_images,
                int state_index) {
  const QIcon image = images ? ThemeIcon(*images, index) : QIcon();
  const QIcon state = state_images ? ThemeIcon(*state_images, state_index) : QIcon();
  // Without a state image the result is the image's own icon, which may be null.
  if (state.isNull()) return image;
  const QSize state_size(state_images->Width(), state_images->Height());
  const QSize image_size = images ? QSize(images->Width(), images->Height()) : QSize();
  // A 16 by 16 state image beside a 24 by 24 image gives 40 by 24, with the image starting at x =
  // 16; without the image it stays 16 by 16.
  QPixmap both(state_size.width() + (image.isNull() ? 0 : image_size.width()),
               std::max(state_size.height(), image.isNull() ? 0 : image_size.height()));
  both.fill(Qt::transparent);
  QPainter painter(&both);
  state.paint(&painter, QRect(QPoint(0, 0), state_size));
  if (!image.isNull()) image.paint(&painter, QRect(QPoint(state_size.width(), 0), image_size));
  // The painter has to let go of the pixmap before the icon copies it.
  painter.end();
  return QIcon(both);
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crDefault:
    case crArrow:
      return Qt::ArrowCursor;
  }
  // Reached only by a value outside the named cursors.
  return Qt::ArrowCursor;
}

Qt::Alignment ToQtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

uint16_t ToVirtualKey(int qt_key) {
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
      (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    // Qt gives the same key for a letter with or without Shift, and its code is that of the
    // capital: Key_A is 0x41.
    return static_cast<uint16_t>(qt_key);  // the same codes
  }
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
    // Both sets number the function keys in sequence, so F5 is VK_F1 + 4.
    return static_cast<uint16_t>(VK_F1 + (qt_key - Qt::Key_F1));
  }
  switch (qt_key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      // TQtControl::FilterEvent reads 0 as no key code and then makes no UserKeyDown or UserKeyUp
      // call.
      return 0;
  }
}

QKeySequence ToQKeySequence(uint16_t short_cut) {
  const uint16_t key = ShortCutKey(short_cut);
  // Modifiers without a key make no short cut.
  if (key == 0) return {};
  // The keys ToVirtualKey knows: letters, digits and space keep their codes, the others are
  // Qt's special keys.
  int qt_key = key;
  // The test also catches codes that mean another key in Qt: VK_DELETE is 46, which is Qt's
  // period, so ToVirtualKey gives 0 and the search below finds Key_Delete.
  if (ToVirtualKey(qt_key) != key) {
    qt_key = 0;
    // Qt's special keys from Escape to F12 are numbered in one run that holds all those
    // ToVirtualKey names. The first match wins, so VK_RETURN gives Key_Return and not the keypad's
    // Key_Enter.
    for (int special = Qt::Key_Escape; special <= Qt::Key_F12 && !qt_key; ++special) {
      if (ToVirtualKey(special) == key) qt_key = special;
    }
    if (!qt_key) return {};
  }
  const TShiftState shift = ShortCutShift(short_cut);
  Qt::KeyboardModifiers modifiers;
  if (shift & ssShift) modifiers |= Qt::ShiftModifier;
  if (shift & ssCtrl) modifiers |= Qt::ControlModifier;
  if (shift & ssAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qt_key)));
}

// Other modifiers, such as Meta or the keypad flag, are dropped.
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  return shift;
}

}  // namespace tav
