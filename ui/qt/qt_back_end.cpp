#include "ui/qt/qt_back_end.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <clocale>
#include <exception>
#include <string>

#include "runtime/debug/debug_manager.h"
#include "ui/application.h"
#include "ui/menu.h"
#include "ui/qt/controls/qt_button.h"
#include "ui/qt/controls/qt_check_box.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/controls/qt_combo_box.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/controls/qt_edit.h"
#include "ui/qt/qt_form.h"
#include "ui/qt/controls/qt_group_box.h"
#include "ui/qt/controls/qt_label.h"
#include "ui/qt/lists/qt_list_box.h"
#include "ui/qt/lists/qt_list_view.h"
#include "ui/qt/controls/qt_memo.h"
#include "ui/qt/qt_menu.h"
#include "ui/qt/qt_printer.h"
#include "ui/qt/qt_screen_colormap.h"
#include "ui/qt/qt_style.h"
#include "ui/qt/controls/qt_page_control.h"
#include "ui/qt/controls/qt_paint_box.h"
#include "ui/qt/controls/qt_panel.h"
#include "ui/qt/controls/qt_progress_bar.h"
#include "ui/qt/controls/qt_radio_button.h"
#include "ui/qt/controls/qt_rich_edit.h"
#include "ui/qt/controls/qt_scroll_box.h"
#include "ui/qt/controls/qt_spin_edit.h"
#include "ui/qt/controls/qt_splitter.h"
#include "ui/qt/controls/qt_status_bar.h"
#include "ui/qt/lists/qt_string_grid.h"
#include "ui/qt/controls/qt_tab_sheet.h"
#include "ui/qt/controls/qt_tool_bar.h"
#include "ui/qt/controls/qt_tool_button.h"
#include "ui/qt/lists/qt_tree_view.h"

namespace tav {

namespace {
char program_name[] = "tavcmdr";
char* program_arguments[] = {program_name, nullptr};
// The icon theme of the Debian package "adwaita-icon-theme": the images that the desktop's own
// theme lacks, and all of them on a desktop without one.
constexpr char kFallbackIconTheme[] = "Adwaita";

// Icons come from the desktop's theme, else from the fallback theme. A platform that knows no
// desktop (offscreen) names neither a theme nor the folders of the installed ones: the folders
// "icons" of the freedesktop data folders serve then.
void SetUpIconThemes() {
  QStringList folders = QIcon::themeSearchPaths();
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    if (!folders.contains(data + "/icons")) folders << data + "/icons";
  }
  QIcon::setThemeSearchPaths(folders);
  QIcon::setFallbackThemeName(kFallbackIconTheme);
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(kFallbackIconTheme);
}

// Qt lists the system's fonts in its font database once per process, the first time a text is
// measured. A thread of its own does it while the program builds its system and forms; the
// database is thread-safe. Fonts themselves are loaded per thread, so it loads none.
std::jthread WarmUpFonts() {
  return std::jthread([] {
    try {
      QFontDatabase::families();
    } catch (const std::exception& e) {  // the GUI thread's first measure does the work then
      DebugError(std::string("Fonts not read ahead: ") + e.what());
    }
  });
}

template <typename Adapter, typename Control>
std::unique_ptr<TControlPeer> MakeAdapter(TControl& control) {
  auto adapter = std::make_unique<Adapter>(static_cast<Control&>(control));
  adapter->ShowAll();
  return adapter;
}
}  // namespace

// Refuses the user's keys and mouse presses with a beep while the application blocks input.
class TQtBackEnd::TInputBlocker : public QObject {
 public:
  explicit TInputBlocker(const TApplication& application) : application_(application) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (!application_.UserInputBlocked()) return false;
        application_.Desktop().Beep();
        return true;
      default:
        return false;
    }
  }

 private:
  const TApplication& application_;
};

TQtBackEnd::TQtBackEnd(TApplication& application)
    : application_(application),
      qt_(std::make_unique<QApplication>(argc_, program_arguments)),
      dispatcher_(QAbstractEventDispatcher::instance()),
      next_timer_(std::make_unique<QTimer>()),
      dialogs_(std::make_unique<TQtDialogs>()),
      clipboard_(std::make_unique<TQtClipboard>()),
      desktop_(std::make_unique<TQtDesktop>(application)),
      printer_(std::make_unique<TQtPrinter>()),
      input_blocker_(std::make_unique<TInputBlocker>(application)),
      screen_colormap_(std::make_unique<TScreenColormap>()),
      font_warm_up_(WarmUpFonts()) {
  qt_->installEventFilter(input_blocker_.get());
  qt_->installEventFilter(screen_colormap_.get());
  if (QApplication::style()->name() == QLatin1String("fusion")) {
    QApplication::setStyle(new TQtStyle(QStringLiteral("fusion")));
  }
  SetUpIconThemes();
  std::setlocale(LC_NUMERIC, "C");  // QApplication took the locale of the environment
  next_timer_->setSingleShot(true);
  next_timer_->setTimerType(Qt::PreciseTimer);
  application_.SetRenderer(this);
  application_.SetDialogs(dialogs_.get());
  application_.SetClipboard(clipboard_.get());
  application_.SetDesktop(desktop_.get());
  application_.SetPrinter(printer_.get());
  application_.SetEventSource(this);
}

TQtBackEnd::~TQtBackEnd() {
  application_.SetEventSource(nullptr);
  application_.SetPrinter(nullptr);
  application_.SetDesktop(nullptr);
  application_.SetClipboard(nullptr);
  application_.SetDialogs(nullptr);
  application_.SetRenderer(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TQtBackEnd::ProcessEvents() {
  const bool handled = dispatcher_->processEvents(QEventLoop::AllEvents);
  // Widgets of freed controls go here, outside any of their signals; inside a nested modal
  // loop they wait for the outermost one.
  if (application_.LoopDepth() <= 1) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return handled;
}

void TQtBackEnd::WaitForEvents(int timeout_ms) {
  if (timeout_ms >= 0) next_timer_->start(timeout_ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  next_timer_->stop();
}

void TQtBackEnd::WakeUp() { dispatcher_->wakeUp(); }

std::unique_ptr<TControlPeer> TQtBackEnd::CreatePeer(TControl& control) {
  switch (control.Kind()) {
    case ckForm:
      return MakeAdapter<TQtForm, TForm>(control);
    case ckButton:
      return MakeAdapter<TQtButton, TButton>(control);
    case ckLabel:
      return MakeAdapter<TQtLabel, TLabel>(control);
    case ckEdit:
      return MakeAdapter<TQtEdit, TEdit>(control);
    case ckMemo:
      return MakeAdapter<TQtMemo, TMemo>(control);
    case ckRichEdit:
      return MakeAdapter<TQtRichEdit, TRichEdit>(control);
    case ckComboBox:
      return MakeAdapter<TQtComboBox, TComboBox>(control);
    case ckCheckBox:
      return MakeAdapter<TQtCheckBox, TCheckBox>(control);
    case ckRadioButton:
      return MakeAdapter<TQtRadioButton, TRadioButton>(control);
    case ckListBox:
      return MakeAdapter<TQtListBox, TListBox>(control);
    case ckListView:
      return MakeAdapter<TQtListView, TListView>(control);
    case ckTreeView:
      return MakeAdapter<TQtTreeView, TTreeView>(control);
    case ckPageControl:
      return MakeAdapter<TQtPageControl, TPageControl>(control);
    case ckTabSheet:
      return MakeAdapter<TQtTabSheet, TTabSheet>(control);
    case ckStatusBar:
      return MakeAdapter<TQtStatusBar, TStatusBar>(control);
    case ckToolBar:
      return MakeAdapter<TQtToolBar, TToolBar>(control);
    case ckToolButton:
      return MakeAdapter<TQtToolButton, TToolButton>(control);
    case ckProgressBar:
      return MakeAdapter<TQtProgressBar, TProgressBar>(control);
    case ckSplitter:
      return MakeAdapter<TQtSplitter, TSplitter>(control);
    case ckPanel:
      return MakeAdapter<TQtPanel, TPanel>(control);
    case ckGroupBox:
      return MakeAdapter<TQtGroupBox, TGroupBox>(control);
    case ckScrollBox:
      return MakeAdapter<TQtScrollBox, TScrollBox>(control);
    case ckSpinEdit:
      return MakeAdapter<TQtSpinEdit, TSpinEdit>(control);
    case ckStringGrid:
      return MakeAdapter<TQtStringGrid, TStringGrid>(control);
    case ckPaintBox:
      return MakeAdapter<TQtPaintBox, TPaintBox>(control);
  }
  return nullptr;
}

std::unique_ptr<TCanvas> TQtBackEnd::CreateScreenCanvas() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TQtMeasureCanvas::Create(screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96);
}

void TQtBackEnd::ShowScreenCursor(TCursor cursor) {
  if (cursor == crDefault) {
    if (cursor_overridden_) QApplication::restoreOverrideCursor();
    cursor_overridden_ = false;
  } else if (cursor_overridden_) {
    QApplication::changeOverrideCursor(ToQtCursor(cursor));
  } else {
    QApplication::setOverrideCursor(ToQtCursor(cursor));
    cursor_overridden_ = true;
  }
}

void TQtBackEnd::ShowProgramIcon(const std::string& file) {
  QApplication::setWindowIcon(file.empty() ? QIcon() : QIcon(QString::fromLocal8Bit(file)));
}

std::unique_ptr<TMenuPeer> TQtBackEnd::CreateMenuPeer(TMenu& menu) {
  return std::make_unique<TQtMenu>(menu);
}

QWidget* TQtBackEnd::Widget(const TControl& control) {
  const TQtControl* adapter = TQtControl::Of(control);
  return adapter ? adapter->Widget() : nullptr;
}

}  // namespace tav
