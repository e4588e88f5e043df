#include "ui/qt/qt_desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <memory>
#include <utility>

#include "ui/application.h"

namespace tav {

namespace {

constexpr std::chrono::milliseconds kWatch{20};
constexpr std::chrono::milliseconds kLateWatch{1000};

// Starts the launcher on the argument with this program's output and no input, as a child that
// does not end with this program; its process id, -1 when it could not be started.
pid_t StartLauncher(const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string program = "xdg-open";
  std::string given = argument;
  char* arguments[] = {program.data(), given.data(), nullptr};
  pid_t launcher = -1;
  const int error =
      posix_spawnp(&launcher, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? launcher : -1;
}

}  // namespace

TQtDesktop::TQtDesktop(TApplication& application, std::chrono::milliseconds launch_time_out)
    : application_(application), launch_time_out_(launch_time_out) {}

void TQtDesktop::OpenWithShell(const std::string& target, std::function<void()> not_shown) {
  const QString text = QString::fromStdString(target);
  // A path is a local file even when it holds a colon; only an address with a scheme is a URL.
  const QString argument = text.startsWith('/') ? text : QUrl(text).toString(QUrl::FullyEncoded);
  const pid_t launcher = StartLauncher(argument.toStdString());
  if (launcher < 0) {
    application_.Post(std::move(not_shown));
    return;
  }
  ++launching_;
  // Its end or the time-out, whichever comes first, decides; a launcher that outlives the
  // time-out is still waited for, less often, so that it leaves no zombie while this program runs.
  auto* watch = new QTimer(&launchers_);
  const auto deadline = std::chrono::steady_clock::now() + launch_time_out_;
  auto decided = std::make_shared<bool>(false);
  QObject::connect(
      watch, &QTimer::timeout, watch,
      [this, watch, launcher, deadline, decided, not_shown = std::move(not_shown)] {
        int status = 0;
        const bool ended = waitpid(launcher, &status, WNOHANG) == launcher;
        if (!*decided && (ended || std::chrono::steady_clock::now() >= deadline)) {
          *decided = true;
          --launching_;
          if (ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            application_.Post(not_shown);
          }
          watch->setInterval(kLateWatch);
        }
        if (ended) watch->deleteLater();
      });
  watch->start(kWatch);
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
