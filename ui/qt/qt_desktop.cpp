#include "ui/qt/qt_desktop.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace tav {

bool TQtDesktop::OpenWithShell(const std::string& target) {
  const QString text = QString::fromStdString(target);
  // A path is a local file even when it holds a colon; only an address with a scheme is a URL.
  const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
  // False where the desktop has no program to hand it to (no launcher installed).
  return QDesktopServices::openUrl(url);
}

TShiftState TQtDesktop::HeldKeys() const {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  TShiftState keys = 0;
  if (modifiers & Qt::ShiftModifier) keys |= ssShift;
  if (modifiers & Qt::AltModifier) keys |= ssAlt;
  if (modifiers & Qt::ControlModifier) keys |= ssCtrl;
  return keys;
}

void TQtDesktop::Beep() { QApplication::beep(); }

}  // namespace tav
