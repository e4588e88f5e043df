#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/keys.h"

namespace tav {

// What the desktop does for the program: opens a document or a web address with the program the
// user chose for it, tells which modifier keys are held while a command runs, and beeps.
class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // A file by its Linux path, or a URL, handed to the desktop's program for it. When there is
  // none, not_shown runs on the GUI thread: at once, or once the desktop's launcher has said so.
  virtual void OpenWithShell(const std::string& target, std::function<void()> not_shown) = 0;
  virtual TShiftState HeldKeys() const = 0;
  // The user's attention: a command that cannot run now.
  virtual void Beep() = 0;
};

// The null back end's desktop: records what it was asked to open and counts its beeps; the keys
// held, and whether a program opens what it is given, are set by whoever plays the user.
class TRecordingDesktop : public TDesktop {
 public:
  void OpenWithShell(const std::string& target, std::function<void()> not_shown) override {
    opened_.push_back(target);
    if (!opens_) not_shown();
  }
  void SetOpens(bool opens) { opens_ = opens; }
  TShiftState HeldKeys() const override { return held_keys_; }
  void SetHeldKeys(TShiftState keys) { held_keys_ = keys; }
  void Beep() override { ++beeps_; }
  const std::vector<std::string>& Opened() const { return opened_; }
  int Beeps() const { return beeps_; }

 private:
  std::vector<std::string> opened_;
  int beeps_ = 0;
  bool opens_ = true;
  TShiftState held_keys_ = 0;
};

}  // namespace tav
