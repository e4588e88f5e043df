/*
 * Counts down once per timer tick, with the caption as the only store of the count: Tick reads the
 * number from it and writes back one less, so setting the caption during a run changes the time
 * left. Start takes the maximum from the caption. Execute wraps Start in a message loop that ends
 * once the timer is off, by Stop or by the timeout in Tick.
 */
#include "ui/controls/wait.h"

#include <string>

#include "runtime/msg_dlg_types.h"
#include "ui/application.h"
#include "ui/timer.h"

namespace tav {

namespace {
constexpr TColor kBarColor = clNavy;  // the selection colour of the classic desktop
}

TWait::TWait(TComponent* owner) : TPaintBox(owner), timer_(new TTimer(this)) {
  SetBounds(Left(), Top(), 192, 32);
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](TComponent&) { Tick(); };
  SetControlText(std::to_string(kDefaultCount));
  TFont font;
  font.Name = "Courier";
  font.Size = 8;
  SetFont(font);
}

void TWait::SetCaption(const std::string& caption) {
  SetControlText(caption);
  Invalidate();
}

uint16_t TWait::Interval() const { return static_cast<uint16_t>(timer_->Interval()); }

void TWait::SetInterval(uint16_t interval_ms) { timer_->SetInterval(interval_ms); }

bool TWait::Running() const { return timer_->Enabled(); }

int TWait::Count() const {
  size_t i = text_.find_first_not_of(' ');
  int count = 0;
  for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
    // At most 100000000 is multiplied by ten, so the result fits an int.
    if (count > 100000000) break;  // a count of seconds; longer digit runs change nothing real
    count = count * 10 + (text_[i] - '0');
  }
  return count;
}

void TWait::Start() {
  maximum_ = Count();
  if (maximum_ == 0) {
    maximum_ = kCountWithoutDigits;
    SetCaption(std::to_string(maximum_));
  }
  timer_->SetEnabled(true);
  if (OnWaitStart) OnWaitStart(*this);
}

void TWait::Tick() {
  const int count = Count();
  if (OnWait) OnWait(*this, count - 1);
  // Stop has already set the result and the caption; going on would overwrite them.
  if (!Running()) return;  // stopped by the handler
  // A caption of 3 takes three ticks: 2, 1, then the timeout.
  if (count >= 2) {
    SetCaption(std::to_string(count - 1));
  } else {
    timer_->SetEnabled(false);
    modal_result_ = mrCancel;
    SetCaption(std::to_string(maximum_));
    if (OnTimeout) OnTimeout(*this);
  }
  Invalidate();
}

void TWait::Stop() {
  modal_result_ = mrOk;
  timer_->SetEnabled(false);
  SetCaption(std::to_string(maximum_));
  if (OnWaitStop) OnWaitStop(*this);
}

int TWait::Execute() {
  TApplication& application = RequireApplication();
  application.BlockUserInput(true);
  try {
    // Cleared before Start, since an OnWaitStart handler may already call Stop and set the result.
    modal_result_ = mrNone;
    Start();
    application.RunUntil([this] {  // asked once per pass of the loop
      if (Running() && OnWaiting) OnWaiting(*this);
      return !Running();
    });
  } catch (...) {
    application.BlockUserInput(false);
    throw;
  }
  application.BlockUserInput(false);
  return modal_result_;
}

// Leaves the timer alone: a running countdown goes on from the maximum.
void TWait::Reset() { SetCaption(std::to_string(maximum_)); }

void TWait::UserPaint(TCanvas& canvas) {
  canvas.Pen.Color = clWhite;
  canvas.Brush.Color = clWhite;
  canvas.Rectangle({0, 0, Width(), Height()});
  canvas.Brush.Color = kBarColor;
  // With 30 of 60 left at width 192 the bar ends at 3 + 92 = 95. maximum_ is never 0 here, as
  // Start replaces 0 by 15.
  canvas.FillRect({3, 3, 3 + Count() * (Width() - 7) / maximum_, Height() - 4});
  canvas.Brush.Style = bsClear;
  canvas.Font = Font();
  canvas.TextOut(4, Height() / 2 - 8, text_);
  canvas.Brush.Style = bsSolid;
}

}  // namespace tav
