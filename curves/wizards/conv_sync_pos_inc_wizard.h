#pragma once

#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"

namespace tav {

// Conveyor synchronisation over master position: the slave accelerates over a distance to the
// synchronous speed, moves at it and decelerates over another distance. P1 master speed, P2
// synchronous speed, P3 start, P4 end, P5 acceleration distance, P6 deceleration distance. Info
// values: the stroke, the duration, the cam length, the acceleration and deceleration lengths,
// the acceleration and the deceleration.
class TConvSyncPosIncWizard : public TCurveWizard {
 public:
  TConvSyncPosIncWizard(TCurveTypeFile& types, const std::string& name) : TCurveWizard(types, name, 6) {}
  int32_t GetWizardType() const override { return 0x1601; }

 protected:
  TDerived Derive(const std::vector<double>& p, const TUnitService& units,
                  int32_t max_points) const override;
  TShape Shape() const override;
};

}  // namespace tav
