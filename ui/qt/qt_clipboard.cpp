/*
 * Puts program data and text on the desktop's clipboard through Qt and reads them back. One helper
 * turns a program format into its MIME type, so storing, testing and fetching agree on the name.
 * Nothing is cached: each call asks the clipboard anew, since another program may have changed it.
 */
#include "ui/qt/qt_clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "ui/qt/qt_convert.h"

namespace tav {

namespace {
// Percent-encoding keeps the type name plain ASCII whatever the format holds: "A B" ends as
// "A%20B".
QString MimeType(const std::string& format) {
  return "application/x-tavcmdr-" +
         QString::fromLatin1(QByteArray::fromStdString(format).toPercentEncoding());
}

// May be null, which the callers check before they read.
const QMimeData* Content() { return QGuiApplication::clipboard()->mimeData(); }
}  // namespace

void TQtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void TQtClipboard::SetData(const std::string& format, const std::string& bytes) {
  auto* data = new QMimeData;
  data->setData(MimeType(format), QByteArray::fromStdString(bytes));
  QGuiApplication::clipboard()->setMimeData(data);  // takes it
}

bool TQtClipboard::HasFormat(const std::string& format) const {
  const QMimeData* content = Content();
  return content && content->hasFormat(MimeType(format));
}

std::string TQtClipboard::GetData(const std::string& format) const {
  const QMimeData* content = Content();
  return content ? content->data(MimeType(format)).toStdString() : std::string();
}

void TQtClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

bool TQtClipboard::HasText() const {
  const QMimeData* content = Content();
  return content && content->hasText();
}

std::string TQtClipboard::Text() const { return FromQString(QGuiApplication::clipboard()->text()); }

}  // namespace tav
