#pragma once

#include <string>
#include <vector>

#include "ui/keys.h"

namespace tav {

// What the desktop does for the program: opens a document or a web address with the program the
// user chose for it, and tells which modifier keys are held while a command runs.
class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // A file by its Linux path, or a URL.
  virtual void OpenWithShell(const std::string& target) = 0;
  virtual TShiftState HeldKeys() const = 0;
};

// The null back end's desktop: records what it was asked to open; the keys held are set by
// whoever plays the user.
class TRecordingDesktop : public TDesktop {
 public:
  void OpenWithShell(const std::string& target) override { opened_.push_back(target); }
  TShiftState HeldKeys() const override { return held_keys_; }
  void SetHeldKeys(TShiftState keys) { held_keys_ = keys; }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
  TShiftState held_keys_ = 0;
};

}  // namespace tav
