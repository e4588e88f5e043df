#pragma once

#include <sys/types.h>

#include <string>

namespace tav::test {

// An X server of its own (Xvfb) on a free display, without a window manager, while it lives.
class TVirtualDisplay {
 public:
  TVirtualDisplay();  // Running() tells whether it started
  ~TVirtualDisplay();
  TVirtualDisplay(const TVirtualDisplay&) = delete;
  TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

  bool Running() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N", for DISPLAY
  // Makes it the display of the windows that this process and its children open from now on.
  void Use() const;

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace tav::test
