#pragma once

#include "ui/desktop.h"

namespace tav {

// The desktop's default programs and the keyboard's modifiers as Qt knows them.
class TQtDesktop : public TDesktop {
 public:
  void OpenWithShell(const std::string& target) override;
  TShiftState HeldKeys() const override;
};

}  // namespace tav
