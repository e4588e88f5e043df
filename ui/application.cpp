/*
 * Runs the program's message loop and keeps its forms, timers and shared services. Each pass frees
 * released forms, handles window events, posted work and due timers, then runs the idle handlers
 * and updates the actions, and it sleeps only if nothing was left to do. Post, Wake and Terminate
 * change their state under lock_ and then end that sleep. Dialogs, clipboard, desktop and printer
 * fall back to built-in headless or recording objects when none is set.
 */
#include "ui/application.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "runtime/clipboard.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "ui/desktop.h"
#include "ui/event_source.h"
#include "ui/form.h"
#include "ui/printing/recording_printer.h"
#include "ui/recording_canvas.h"
#include "ui/renderer.h"
#include "ui/dialogs/headless_dialogs.h"
#include "ui/dialogs/memory_clipboard.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/timer.h"

namespace tav {

namespace {
std::atomic<TApplication*> installed_application{nullptr};

// Stops an exception at the handler that threw it: the error goes to the debug log and the loop
// carries on with the next piece of work.
template <typename Work>
void RunGuarded(Work&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    DebugError(e.what());
  } catch (...) {
    DebugError("Unknown exception in the message loop");
  }
}
}  // namespace

TApplication* Application() { return installed_application; }

TApplication& RequireApplication() {
  TApplication* application = installed_application;
  if (!application) throw Exception("Application object not created!");
  return *application;
}

TApplication::TApplication()
    : loop_thread_(std::this_thread::get_id()),
      headless_dialogs_(std::make_unique<THeadlessDialogs>()),
      dialogs_(headless_dialogs_.get()),
      memory_clipboard_(std::make_unique<TMemoryClipboard>()),
      clipboard_(memory_clipboard_.get()),
      recording_desktop_(std::make_unique<TRecordingDesktop>()),
      desktop_(recording_desktop_.get()),
      recording_printer_(std::make_unique<TRecordingPrinter>()),
      printer_(recording_printer_.get()) {
  installed_application = this;
  SetMessageLoop(this);
  tav::SetClipboard(clipboard_);
  // The cast spells out the full signature, which settles the choice among overloads of
  // MessageDlg.
  SetMessageDlgHandler(static_cast<int (*)(const std::string&, TMsgDlgType, TMsgDlgButtons,
                                            TMsgDlgBtn)>(MessageDlg));
}

TApplication::~TApplication() {
  // A form closed with caFree just before the loop ended still waits for the loop's next pass.
  FreeReleasedForms();
  SetMessageDlgHandler(nullptr);
  // Global pointers are cleared only while they still refer to this object, so a loop or clipboard
  // installed since stays in place.
  if (MessageLoop() == this) SetMessageLoop(nullptr);
  if (tav::Clipboard() == clipboard_) tav::SetClipboard(nullptr);
  if (installed_application == this) installed_application = nullptr;
}

void TApplication::Run() {
  RunUntil([this] { return Terminated(); });
}

// Loops may nest, and loop_depth_ is restored even when done() throws. Terminate ends the inner
// loops too, so a return does not prove that done() holds.
void TApplication::RunUntil(const std::function<bool()>& done) {
  ++loop_depth_;
  try {
    while (!done() && !Terminated()) HandleMessage();
  } catch (...) {
    --loop_depth_;
    throw;
  }
  --loop_depth_;
}

void TApplication::ShowException(const std::exception& e) {
  try {
    MessageDlg(e.what(), mtError, mbOK);
  } catch (const std::exception& failure) {
    // If the dialog itself fails, both messages go to the debug log, so the first error is not
    // lost.
    DebugError(std::string(e.what()) + " (not shown: " + failure.what() + ")");
  }
}

void TApplication::HandleMessage() {
  {
    std::lock_guard guard(lock_);
    woken_ = false;  // a wake from here on ends the sleep below at once
  }
  bool handled = FreeReleasedForms();
  if (event_source_) {
    // The call stands before "|| handled" here and in the two steps below; the other way round, an
    // earlier success would skip it.
    RunGuarded([&] { handled = event_source_->ProcessEvents() || handled; });
  }
  handled = RunPosted() || handled;
  handled = RunDueTimers() || handled;
  const bool idle_done = RunIdleHandlers();
  UpdateActions();
  // Whatever ran may have ended a modal loop: sleep only after a pass with nothing to do.
  if (idle_done && !handled) Sleep();
}

// Waits for an event, a wake or the next timer; a timeout of -1 means that no timer runs.
void TApplication::Sleep() {
  const int timeout_ms = MillisecondsToNextTimer();
  std::unique_lock guard(lock_);
  const auto ready = [this] { return woken_ || terminated_ || !posted_.empty(); };
  if (event_source_) {
    if (ready()) return;
    // Post, Wake and Terminate need this lock, so it cannot be held during the wait. A WakeUp that
    // arrives between here and WaitForEvents must still end that wait.
    guard.unlock();
    event_source_->WaitForEvents(timeout_ms);
  } else if (timeout_ms < 0) {
    wake_.wait(guard, ready);
  } else {
    wake_.wait_for(guard, std::chrono::milliseconds(timeout_ms), ready);
  }
}

bool TApplication::RunPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard guard(lock_);
    // Taking the whole queue lets the work run without the lock, so an item may call Post itself.
    // What it posts waits for the next pass and cannot hold up the timers.
    work.swap(posted_);
  }
  for (auto& item : work) RunGuarded(item);
  return !work.empty();
}

bool TApplication::RunDueTimers() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<TTimer*> due;
  for (TTimerEntry& entry : timers_) {
    if (entry.due > now) continue;
    due.push_back(entry.timer);
    // Counted from now and not from the missed time, so a late timer does not catch up: with an
    // interval of 100 ms, due at 1000 and seen at 1250, it fires once and is next due at 1350.
    entry.due = now + std::chrono::milliseconds(entry.timer->Interval());
  }
  // A handler may stop or free any timer: fire only those still running.
  for (TTimer* timer : due) {
    const bool running =
        std::any_of(timers_.begin(), timers_.end(),
                    [timer](const TTimerEntry& entry) { return entry.timer == timer; });
    if (running) RunGuarded([timer] { timer->Fire(); });
  }
  return !due.empty();
}

int TApplication::MillisecondsToNextTimer() const {
  if (timers_.empty()) return -1;
  auto next = timers_.front().due;
  for (const TTimerEntry& entry : timers_) next = std::min(next, entry.due);
  // Rounded up, since 0.4 ms cut to 0 would keep the loop spinning until the timer is due; an
  // overdue timer gives 0.
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(wait.count(), 0));
}

bool TApplication::RunIdleHandlers() {
  bool done = true;
  // By index: a handler may add handlers.
  for (size_t i = 0; i < idle_handlers_.size(); ++i) {
    // Stays true when the handler throws, so a failing handler does not keep the loop from
    // sleeping.
    bool handler_done = true;
    RunGuarded([&] { handler_done = idle_handlers_[i](); });
    done = done && handler_done;
  }
  return done;
}

void TApplication::UpdateActions() {
  // By index: an update handler may create or free forms.
  for (size_t i = 0; i < forms_.size(); ++i) {
    TForm* form = forms_[i];
    if (form->Visible()) RunGuarded([form] { form->UpdateActions(); });
  }
}

bool TApplication::FreeReleasedForms() {
  const bool any = !released_forms_.empty();
  while (!released_forms_.empty()) {
    TForm* form = released_forms_.back();
    // Taken off the list before the delete, because the destructor may lead to RemoveForm, which
    // edits the same list.
    released_forms_.pop_back();
    delete form;  // takes itself out of forms_
  }
  return any;
}

void TApplication::Terminate() {
  {
    std::lock_guard guard(lock_);
    terminated_ = true;
    // Called under the lock, so SetEventSource cannot exchange the source between the test and the
    // call.
    if (event_source_) event_source_->WakeUp();
  }
  wake_.notify_all();
}

bool TApplication::Terminated() const {
  std::lock_guard guard(lock_);
  return terminated_;
}

void TApplication::AddIdleHandler(std::function<bool()> handler) {
  idle_handlers_.push_back(std::move(handler));
}

void TApplication::Wake() {
  {
    std::lock_guard guard(lock_);
    woken_ = true;
    if (event_source_) event_source_->WakeUp();
  }
  // Sleep waits either in the event source or on wake_, so both are signalled.
  wake_.notify_all();
}

void TApplication::Post(std::function<void()> work) {
  {
    std::lock_guard guard(lock_);
    posted_.push_back(std::move(work));
    if (event_source_) event_source_->WakeUp();
  }
  wake_.notify_all();
}

bool TApplication::IsLoopThread() const { return std::this_thread::get_id() == loop_thread_; }

void TApplication::SetEventSource(TEventSource* source) {
  std::lock_guard guard(lock_);
  event_source_ = source;
}

void TApplication::SetRenderer(TRenderer* renderer) {
  if (renderer == renderer_) return;
  // The forms drop their peers while renderer_ still points to the old renderer.
  for (TForm* form : forms_) form->DestroyPeers();
  renderer_ = renderer;
  if (!renderer_) return;
  renderer_->ShowScreenCursor(Cursor());
  renderer_->ShowProgramIcon(icon_file_);
}

void TApplication::SetIconFile(const std::string& file) {
  icon_file_ = file;
  if (renderer_) renderer_->ShowProgramIcon(icon_file_);
}

void TApplication::BeginWait() {
  // Waits nest: the cursor is sent only when the count goes from 0 to 1 and, in EndWait, back to
  // 0, so each BeginWait needs its EndWait.
  if (++waits_ == 1 && renderer_) renderer_->ShowScreenCursor(Cursor());
}

void TApplication::EndWait() {
  if (--waits_ == 0 && renderer_) renderer_->ShowScreenCursor(Cursor());
}

void TApplication::SetDialogs(TDialogProvider* dialogs) {
  dialogs_ = dialogs ? dialogs : headless_dialogs_.get();
}

void TApplication::SetClipboard(TClipboard* clipboard) {
  clipboard_ = clipboard ? clipboard : memory_clipboard_.get();
  // The runtime keeps its own clipboard pointer, which has to follow this one.
  tav::SetClipboard(clipboard_);
}

void TApplication::SetDesktop(TDesktop* desktop) {
  desktop_ = desktop ? desktop : recording_desktop_.get();
}

void TApplication::SetPrinter(TPrinter* printer) {
  printer_ = printer ? printer : recording_printer_.get();
}

std::unique_ptr<TCanvas> TApplication::CreateScreenCanvas() const {
  if (renderer_) return renderer_->CreateScreenCanvas();
  return std::make_unique<TRecordingCanvas>();
}

void TApplication::AddForm(TForm& form) { forms_.push_back(&form); }

void TApplication::RemoveForm(TForm& form) {
  std::erase(forms_, &form);
  std::erase(released_forms_, &form);
  std::erase(activation_order_, &form);
  if (active_form_ != &form) return;
  // Unlike FormHidden, this sends the departing form no ActivationChanged.
  active_form_ = nullptr;
  ActivatePrevious();
}

void TApplication::Activate(TForm& form) {
  if (active_form_ == &form || !form.Visible()) return;
  // No form counts as active while the previous one is told that it lost activation.
  TForm* previous = std::exchange(active_form_, nullptr);
  if (previous) previous->ActivationChanged(false);
  // Moves the form to the end, which marks the most recent. With A, B, C in the list, activating A
  // gives B, C, A, and hiding A then brings back C if it is visible.
  std::erase(activation_order_, &form);
  activation_order_.push_back(&form);
  active_form_ = &form;
  form.ActivationChanged(true);
}

void TApplication::FormHidden(TForm& form) {
  if (active_form_ != &form) return;
  active_form_ = nullptr;
  form.ActivationChanged(false);
  ActivatePrevious();
}

void TApplication::ActivatePrevious() {
  for (auto form = activation_order_.rbegin(); form != activation_order_.rend(); ++form) {
    if ((*form)->Visible()) {
      Activate(**form);
      // Must leave at once: Activate has changed activation_order_, so the iterator is no longer
      // valid.
      return;
    }
  }
}

void TApplication::ReleaseForm(TForm& form) {
  // A form listed twice would be deleted twice. The delete waits for a later pass, so a form can
  // be released from within its own handler.
  if (std::find(released_forms_.begin(), released_forms_.end(), &form) == released_forms_.end()) {
    released_forms_.push_back(&form);
  }
  Wake();
}

void TApplication::StartTimer(TTimer& timer) {
  // Restarting drops the old entry, so a timer has one entry at most and its interval begins anew.
  StopTimer(timer);
  timers_.push_back(
      {&timer, std::chrono::steady_clock::now() + std::chrono::milliseconds(timer.Interval())});
}

void TApplication::StopTimer(TTimer& timer) {
  std::erase_if(timers_, [&timer](const TTimerEntry& entry) { return entry.timer == &timer; });
}

}  // namespace tav
