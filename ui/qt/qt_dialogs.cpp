#include "ui/qt/qt_dialogs.h"

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <map>

#include "runtime/msg_dlg_types.h"
#include "ui/application.h"
#include "ui/dialogs/color_dialog.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/qt/qt_back_end.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_window_owner.h"

namespace tav {

namespace {
// The window the user works in, which a dialog belongs to; nullptr before the program has one.
const QWidget* ActiveWindow() {
  const TForm* active = RequireApplication().ActiveForm();
  return active ? TQtBackEnd::Widget(*active) : nullptr;
}

// Opens the dialog over the window the user works in and runs the application's loop until it is
// closed; its result code. Every window of the program waits for the answer, not only the one the
// dialog belongs to: a click elsewhere would start a command that asks again inside this loop.
// (QDialog::open would make it modal to its owner alone.)
int RunDialog(QDialog& dialog) {
  bool finished = false;
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { finished = true; });
  SetWindowOwner(dialog, ActiveWindow());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  RequireApplication().RunUntil([&finished] { return finished; });
  return dialog.result();
}

// Qt's own dialogs remember things (the file dialog its recent folders and view, the colour
// dialog its custom colours) in Qt's settings file, which goes to the per-user data folder with
// the rest of what the program writes.
void KeepQtSettingsInDataFolder() {
  const TApplication& application = RequireApplication();
  if (application.DataFolder().empty()) return;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QFile::decodeName(application.FileSystemPath(application.DataFolder()).c_str()));
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// A text taller than half the screen shows as many of its paragraphs as fit there, and the others
// under the box's "Show Details...", where they scroll: the box and its buttons stay on the screen.
void KeepOnScreen(QMessageBox& dialog, const QString& text) {
  const QWidget* owner = ActiveWindow();
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const auto fits = [&](const QString& part) {
    return dialog.fontMetrics()
               .boundingRect(QRect(0, 0, std::min(room.width() / 2, 500), 0), Qt::TextWordWrap,
                             part)
               .height() <= room.height() / 2;
  };
  if (fits(text)) return;
  qsizetype shown = text.indexOf("\n\n");
  if (shown < 0) return;
  for (qsizetype next = text.indexOf("\n\n", shown + 2); next >= 0 && fits(text.left(next));
       next = text.indexOf("\n\n", next + 2)) {
    shown = next;
  }
  dialog.setText(text.left(shown));
  dialog.setDetailedText(text.mid(shown + 2));
}

QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
    case mbYesToAll:
      return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
      return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
      return QMessageBox::RejectRole;
    case mbHelp:
      return QMessageBox::HelpRole;
    default:
      return QMessageBox::AcceptRole;
  }
}

// "Debug Text (*.txt)|*.txt" as Qt's name filters: "Debug Text (*.txt)".
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    if (const int open = description.lastIndexOf('('); open > 0) description.truncate(open);
    filters << description.trimmed() + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return filters;
}
}  // namespace

int TQtDialogs::MessageBox(const TMessageBox& box) {
  QString text = ToQString(box.Text);
  text.replace('\r', '\n');
  QMessageBox dialog(IconOf(box.Type), ToQString(box.Caption), text);
  KeepOnScreen(dialog, text);
  std::map<QAbstractButton*, TMsgDlgBtn> buttons;
  for (uint16_t bit = 1; bit <= mbHelp; bit <<= 1) {
    if (!(box.Buttons & bit)) continue;
    const auto button = static_cast<TMsgDlgBtn>(bit);
    QPushButton* shown = dialog.addButton(ToQString(ButtonCaption(button)), RoleOf(button));
    buttons[shown] = button;
    if (button == box.DefaultButton) dialog.setDefaultButton(shown);
  }
  RunDialog(dialog);
  const auto chosen = buttons.find(dialog.clickedButton());
  return chosen == buttons.end() ? mrCancel : ModalResultOf(chosen->second);
}

bool TQtDialogs::FileDialog(TFileDialog& dialog) {
  const TApplication& application = RequireApplication();
  const auto shown_path = [&application](const std::string& path) {
    return QFile::decodeName(application.FileSystemPath(path).c_str());
  };
  KeepQtSettingsInDataFolder();
  QFileDialog shown(nullptr, ToQString(dialog.Title), shown_path(dialog.StartFolder()));
  shown.setOption(QFileDialog::DontUseNativeDialog);
  shown.setOption(QFileDialog::DontConfirmOverwrite);  // the model asks when the dialog wants it
  const bool save = dialog.DialogKind() == fdSave;
  shown.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  shown.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(dialog.Filter);
  shown.setNameFilters(filters);
  if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size()) {
    shown.selectNameFilter(filters[dialog.FilterIndex - 1]);
  }
  shown.setDefaultSuffix(ToQString(dialog.DefaultExt));
  if (!dialog.FileName().empty()) shown.selectFile(shown_path(dialog.FileName()));
  if (RunDialog(shown) != QDialog::Accepted || shown.selectedFiles().isEmpty()) return false;
  dialog.SetFileName(QFile::encodeName(shown.selectedFiles().first()).toStdString());
  dialog.FilterIndex = static_cast<int>(filters.indexOf(shown.selectedNameFilter())) + 1;
  return true;
}

bool TQtDialogs::PrintDialog(TPrintDialog& dialog) {
  QPrinter printer;
  if (!dialog.PrinterName.empty()) printer.setPrinterName(ToQString(dialog.PrinterName));
  printer.setCopyCount(dialog.Copies);
  QPrintDialog shown(&printer);
  shown.setOption(QAbstractPrintDialog::PrintToFile, dialog.AllowPrintToFile);
  if (RunDialog(shown) != QDialog::Accepted) return false;
  dialog.PrinterName = FromQString(printer.printerName());
  dialog.FileName = QFile::encodeName(printer.outputFileName()).toStdString();
  dialog.PrintToFile = !dialog.FileName.empty();
  dialog.Copies = printer.copyCount();
  return true;
}

bool TQtDialogs::ColorDialog(TColorDialog& dialog) {
  KeepQtSettingsInDataFolder();
  QColorDialog shown(ToQColor(dialog.Color));
  shown.setOption(QColorDialog::DontUseNativeDialog);
  if (RunDialog(shown) != QDialog::Accepted) return false;
  const QColor chosen = shown.selectedColor();
  dialog.Color = RGB(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                     static_cast<uint8_t>(chosen.blue()));
  return true;
}

int TQtDialogs::ShowModal(TForm& form) { return form.ExecuteModal(); }

}  // namespace tav
