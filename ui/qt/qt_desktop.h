#pragma once

#include "ui/desktop.h"

namespace tav {

// The desktop's default programs, the keyboard's modifiers and the beep as Qt knows them.
class TQtDesktop : public TDesktop {
 public:
  bool OpenWithShell(const std::string& target) override;
  TShiftState HeldKeys() const override;
  void Beep() override;
};

}  // namespace tav
