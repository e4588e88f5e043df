#include "ui/qt/qt_convert.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "ui/code_page.h"

namespace tav {

QString ToQString(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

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

QColor ToQColor(TColor color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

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

QImage ToQImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width; ++x) line[x] = bitmap.Pixels[y * bitmap.Width + x];
  }
  return image;
}

QIcon ImageIcon(const TImageList* images, int index, const TImageList* state_images,
                int state_index) {
  const TBitmap* image = images ? images->Image(index) : nullptr;
  const TBitmap* state = state_images ? state_images->Image(state_index) : nullptr;
  if (!state) return image ? QIcon(QPixmap::fromImage(ToQImage(*image))) : QIcon();
  const int image_width = image ? image->Width : 0;
  QImage both(state->Width + image_width, std::max(state->Height, image ? image->Height : 0),
              QImage::Format_ARGB32);
  both.fill(Qt::transparent);
  QPainter painter(&both);
  painter.drawImage(0, 0, ToQImage(*state));
  if (image) painter.drawImage(state->Width, 0, ToQImage(*image));
  painter.end();
  return QIcon(QPixmap::fromImage(both));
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
    return static_cast<uint16_t>(qt_key);  // the same codes
  }
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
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
      return 0;
  }
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  return shift;
}

}  // namespace tav
