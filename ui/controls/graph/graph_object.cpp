/*
 * Passes a chart's requests for curve points to the owner's handlers; an inactive curve delivers
 * none.
 */
#include "ui/controls/graph/graph_object.h"

namespace tav {

void TGraphObject::DoSetFirst(double x) {
  if (OnSetFirst) OnSetFirst(x);
}

void TGraphObject::GetValue(double& x, double& y, bool& valid, bool& on_y2) {
  valid = false;
  if (Active && OnGetValue) OnGetValue(x, y, valid);
  on_y2 = UseY2;
}

}  // namespace tav
