#include "ui/qt/qt_desktop.h"

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <memory>
#include <utility>

#include "ui/application.h"

namespace tav {

TQtDesktop::TQtDesktop(TApplication& application, std::chrono::milliseconds launch_time_out)
    : application_(application), launch_time_out_(launch_time_out) {}

TQtDesktop::~TQtDesktop() {
  // A launcher that waits for the program it started ends with this program; that program stays.
  for (QProcess* launcher : launchers_.findChildren<QProcess*>()) {
    launcher->disconnect();
    launcher->kill();
    launcher->waitForFinished();
  }
}

void TQtDesktop::OpenWithShell(const std::string& target, std::function<void()> not_shown) {
  const QString text = QString::fromStdString(target);
  // A path is a local file even when it holds a colon; only an address with a scheme is a URL.
  const QString argument = text.startsWith('/') ? text : QUrl(text).toString(QUrl::FullyEncoded);
  auto* launcher = new QProcess(&launchers_);
  // Without pipes of its own: the program it starts may outlive it and this program.
  launcher->setProcessChannelMode(QProcess::ForwardedChannels);
  launcher->setStandardInputFile(QProcess::nullDevice());
  ++launching_;
  // Whichever comes first, the launcher's end or the time-out, decides; the other finds it done.
  auto waiting = std::make_shared<bool>(true);
  const auto decide = [this, waiting, not_shown = std::move(not_shown)](bool shown) {
    if (!std::exchange(*waiting, false)) return;
    --launching_;
    if (!shown) application_.Post(not_shown);
  };
  QObject::connect(launcher, &QProcess::finished, launcher,
                   [launcher, decide](int code, QProcess::ExitStatus status) {
                     decide(status == QProcess::NormalExit && code == 0);
                     launcher->deleteLater();
                   });
  QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                   [launcher, decide](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     decide(false);
                     launcher->deleteLater();
                   });
  QTimer::singleShot(launch_time_out_, launcher, [decide] { decide(true); });
  launcher->start(QStringLiteral("xdg-open"), {argument});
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
