#pragma once

#include <functional>

#include "ui/component.h"
#include "ui/graphics.h"

namespace tav {

using TSetFirstEvent = std::function<void(double x)>;
using TGetValueEvent = std::function<void(double& x, double& y, bool& valid)>;

// One curve of a chart: its owner delivers the points, in axis values, one after another.
class TGraphObject : public TComponent {
 public:
  explicit TGraphObject(TComponent* owner) : TComponent(owner) {}

  TColor Color = clBlack;
  bool UseY2 = false;  // the curve belongs to the right axis
  bool Active = true;

  // Drawing starts at the axis value X.
  TSetFirstEvent OnSetFirst;
  // The next point, with Valid true; Valid false when there is none.
  TGetValueEvent OnGetValue;

  virtual void DoSetFirst(double x);
  virtual void GetValue(double& x, double& y, bool& valid, bool& on_y2);
};

}  // namespace tav
