#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <string>

#include "ui/graphics.h"
#include "ui/image_list.h"
#include "ui/keys.h"

namespace tav {

// The model's 8-bit Windows-1252 texts and Qt's strings.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
// A caption for widgets that do not take "&" as a mnemonic: "&&" shows one "&", a lone one none.
QString PlainCaption(const std::string& caption);

QColor ToQColor(TColor color);  // the desktop's colours (clBtnFace, clWindow) from its palette
QFont ToQFont(const TFont& font, const QFont& base);
// The image of the list at index from the icon theme, or a null icon when the index has no name
// or the theme no such icon. A state image, when given, goes to its left.
QIcon ImageIcon(const TImageList* images, int index, const TImageList* state_images = nullptr,
                int state_index = -1);

Qt::CursorShape ToQtCursor(TCursor cursor);  // crDefault: the arrow
Qt::Alignment ToQtAlignment(TAlignment alignment);
// The key code of a Qt key, or 0 for keys the forms do not see.
uint16_t ToVirtualKey(int qt_key);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers);
// The key sequence of an action's short cut (KeyShortCut), empty for none or a key Qt lacks.
QKeySequence ToQKeySequence(uint16_t short_cut);

}  // namespace tav
