#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/controls/paint_box.h"

namespace tav {

class TTimer;

using TWaitEvent = std::function<void(TComponent& sender, int count)>;

// A countdown bar: the caption holds the seconds left, counted down once per interval while the
// wait runs, with a bar as long as the part still to wait. Execute waits modally: the loop runs
// on while every key and mouse press of the user is refused with a beep.
class TWait : public TPaintBox {
 public:
  static constexpr int kDefaultCount = 60;
  static constexpr int kCountWithoutDigits = 15;

  explicit TWait(TComponent* owner);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption);
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  uint16_t Interval() const;
  void SetInterval(uint16_t interval_ms);
  bool Running() const;
  int Maximum() const { return maximum_; }
  // The number the caption starts with, after blanks; 0 without digits.
  int Count() const;

  // The caption's count becomes the maximum (15 when it has none) and the countdown begins.
  virtual void Start();
  // Ends the countdown with modal result OK and the maximum back in the caption.
  virtual void Stop();
  // Starts and runs the message loop, refusing the user's input, until the countdown ends;
  // gives the modal result (OK when stopped, Cancel when timed out).
  virtual int Execute();
  virtual void Reset();  // the maximum back in the caption

  TWaitEvent OnWait;  // each tick, with the count still left
  TNotifyEvent OnWaiting;  // each pass of Execute's loop
  TNotifyEvent OnWaitStart;
  TNotifyEvent OnWaitStop;
  TNotifyEvent OnTimeout;

  void UserPaint(TCanvas& canvas) override;

 private:
  void Tick();

  TTimer* timer_;
  int modal_result_ = 0;
  int maximum_ = kDefaultCount;
};

}  // namespace tav
