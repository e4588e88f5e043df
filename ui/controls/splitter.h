#pragma once

#include "ui/control.h"

namespace tav {

// A bar between two aligned controls; dragging it resizes the control it is aligned after.
class TSplitter : public TControl {
 public:
  explicit TSplitter(TComponent* owner);

  int MinSize = 30;  // the resized control keeps at least this size
  TNotifyEvent OnMoved;

  // The user dragged the bar by delta pixels (right or down positive).
  void UserMove(int delta);

 private:
  TControl* ResizedControl() const;
};

}  // namespace tav
