#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/message_loop.h"
#include "ui/graphics.h"

namespace tav {

class TCanvas;
class TClipboard;
class TDesktop;
class TDialogProvider;
class TEventSource;
class TForm;
class TPrinter;
class TRecordingDesktop;
class TRecordingPrinter;
class TRenderer;
class TTimer;

// The application object and its message loop. Each pass handles the back end's window
// events, runs posted work, fires due timers, runs the idle handlers and the action updates of
// visible forms, and, once every idle handler is done, sleeps without using the processor
// until a Post or Wake from any thread, a window event or the next timer. Installs itself as
// the runtime's message loop, its clipboard as the runtime's clipboard, and MessageDlg as
// the runtime's way to ask the user and show a message.
//
// Without a back end this is the null back end: the pure model, headless dialogs, an
// in-process clipboard, a desktop that records what it is asked to open and a printer that
// records its pages. A GUI back end plugs in its events, renderer, dialogs, clipboard, desktop
// and printer.
class TApplication : public TMessageLoop {
 public:
  TApplication();
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Run();  // until Terminate
  // Loops until done() is true, as a modal form's loop does; the idle handlers keep running.
  void RunUntil(const std::function<bool()>& done);
  void HandleMessage();  // one pass of the loop; sleeps when nothing is to do
  void Terminate();
  bool Terminated() const;
  int LoopDepth() const { return loop_depth_; }  // RunUntil calls running, nested ones included
  // Tells the user of an exception that an event handler raised, in an error message box.
  void ShowException(const std::exception& e);

  void AddIdleHandler(std::function<bool()> handler) override;
  void Wake() override;
  void Post(std::function<void()> work) override;
  bool IsLoopThread() const override;

  // While blocked (calls nest), the back end refuses every key and mouse press with a beep.
  void BlockUserInput(bool block) { input_blocks_ += block ? 1 : -1; }
  bool UserInputBlocked() const { return input_blocks_ > 0; }

  // The cursor over all of the program's windows: the hourglass while a TWaitCursor of the whole
  // program lives, else each control's own.
  TCursor Cursor() const { return waits_ > 0 ? crHourGlass : crDefault; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // The program's picture, an image file by its Linux path, which every window without an icon
  // of its own shows; empty: the desktop's.
  const std::string& IconFile() const { return icon_file_; }
  void SetIconFile(const std::string& file);
  // The file system's path of one of the program's own paths ("\"-separated) where the desktop
  // shows it, as a file dialog's folder; as it is until the program says how to map it.
  std::string FileSystemPath(const std::string& path) const {
    return file_system_path_ ? file_system_path_(path) : path;
  }
  void SetFileSystemPath(std::function<std::string(const std::string&)> map) {
    file_system_path_ = std::move(map);
  }
  // The per-user data folder, a program path ending with "\": what the program writes without a
  // folder of its own goes there, and a file dialog without an existing folder of its own opens
  // there; empty until the program names it.
  const std::string& DataFolder() const { return data_folder_; }
  void SetDataFolder(const std::string& folder) { data_folder_ = folder; }

  // The back end's parts; nullptr restores the null back end's.
  void SetEventSource(TEventSource* source);
  TRenderer* Renderer() const { return renderer_; }
  void SetRenderer(TRenderer* renderer);  // the forms' peers of the previous one go
  TDialogProvider& Dialogs() const { return *dialogs_; }
  void SetDialogs(TDialogProvider* dialogs);
  TClipboard& Clipboard() const { return *clipboard_; }
  void SetClipboard(TClipboard* clipboard);
  TDesktop& Desktop() const { return *desktop_; }
  void SetDesktop(TDesktop* desktop);
  TPrinter& Printer() const { return *printer_; }
  void SetPrinter(TPrinter* printer);
  // A canvas that measures text as the screen shows it, for layout outside a paint.
  std::unique_ptr<TCanvas> CreateScreenCanvas() const;

  const std::vector<TForm*>& Forms() const { return forms_; }
  void AddForm(TForm& form);
  void RemoveForm(TForm& form);  // the form goes; it hears no OnDeactivate then
  TForm* ActiveForm() const { return active_form_; }
  // A visible form becomes the active one: the form active before hears OnDeactivate, then the
  // form OnActivate.
  void Activate(TForm& form);
  // When the form was the active one, it hears OnDeactivate and the visible form active last
  // before it becomes active.
  void FormHidden(TForm& form);
  void ReleaseForm(TForm& form);  // frees it at the start of the next pass

  void StartTimer(TTimer& timer);  // due its interval from now
  void StopTimer(TTimer& timer);

 private:
  friend class TWaitCursor;
  struct TTimerEntry {
    TTimer* timer;
    std::chrono::steady_clock::time_point due;
  };
  // Each true when it did something.
  bool FreeReleasedForms();
  bool RunPosted();
  bool RunDueTimers();
  bool RunIdleHandlers();
  void UpdateActions();
  void Sleep();
  int MillisecondsToNextTimer() const;  // -1 without timers
  void BeginWait();  // waits nest
  void EndWait();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool terminated_ = false;
  std::deque<std::function<void()>> posted_;
  TEventSource* event_source_ = nullptr;  // set and used under lock_ by Wake and Post
  std::vector<std::function<bool()>> idle_handlers_;
  const std::thread::id loop_thread_;
  int loop_depth_ = 0;
  int input_blocks_ = 0;
  int waits_ = 0;

  std::string title_;
  std::string icon_file_;
  std::function<std::string(const std::string&)> file_system_path_;
  std::string data_folder_;
  TRenderer* renderer_ = nullptr;
  std::unique_ptr<TDialogProvider> headless_dialogs_;
  TDialogProvider* dialogs_;
  std::unique_ptr<TClipboard> memory_clipboard_;
  TClipboard* clipboard_;
  std::unique_ptr<TRecordingDesktop> recording_desktop_;
  TDesktop* desktop_;
  std::unique_ptr<TRecordingPrinter> recording_printer_;
  TPrinter* printer_;
  void ActivatePrevious();

  std::vector<TForm*> forms_;
  std::vector<TForm*> released_forms_;
  TForm* active_form_ = nullptr;
  std::vector<TForm*> activation_order_;  // the most recently active last
  std::vector<TTimerEntry> timers_;
};

// The application object, or nullptr while none exists.
TApplication* Application();
// The application object; raises when none exists.
TApplication& RequireApplication();

}  // namespace tav
