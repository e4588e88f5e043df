/*
 * Creates the setpoint generators and hands each to the curve manager under its registration name.
 * A new generator needs its header and one more line in the registration list; the name passed
 * there also reaches the generator's constructor.
 */
#include "curves/wizards/register_curve_wizards.h"

#include <memory>
#include <string>

#include "curves/types/curve_manager.h"
#include "curves/wizards/conv_sync_pos_inc_wizard.h"
#include "curves/wizards/limit_jerk_wizard.h"
#include "curves/wizards/manual_pos_inc_wizard.h"
#include "curves/wizards/manual_wizard.h"
#include "curves/wizards/min_jerk_pos_inc_wizard.h"
#include "curves/wizards/min_jerk_wizard.h"
#include "curves/wizards/p_to_p_wizard.h"
#include "curves/wizards/sin_pos_inc_wizard.h"
#include "curves/wizards/sine_wizard.h"
#include "curves/wizards/standstill_pos_inc_wizard.h"
#include "curves/wizards/standstill_wizard.h"
#include "curves/wizards/va_length_pos_inc_wizard.h"

namespace tav {

namespace {
// The generator type cannot be deduced from the arguments and is named at each call. The manager
// receives the new object as a unique_ptr.
template <class TWizard>
void Register(TCurveManager& manager, TCurveTypeFile& types, const std::string& name) {
  manager.RegisterCurveWizard(std::make_unique<TWizard>(types, name));
}
}  // namespace

void RegisterCurveWizards(TCurveManager& manager, TCurveTypeFile& types) {
  Register<TSineWizard>(manager, types, "SinPosTime");
  Register<TPToPWizard>(manager, types, "VAPosTime");
  Register<TMinJerkWizard>(manager, types, "MinJerkPosTime");
  Register<TLimitJerkWizard>(manager, types, "LimitJerkPosTime");
  Register<TStandstillWizard>(manager, types, "StandstillPosTime");
  // One class serves three of the names, as separate objects: both curves read from a file and the
  // one made by hand over time. They share its wizard type number, so only the name tells them
  // apart; the class for ManualInc overrides that number.
  Register<TManualWizard>(manager, types, "FromFileTime");
  Register<TManualWizard>(manager, types, "ManualTime");
  Register<TSinPosIncWizard>(manager, types, "SinPosInc");
  Register<TMinJerkPosIncWizard>(manager, types, "MinJerkPosInc");
  Register<TStandstillPosIncWizard>(manager, types, "StandstillPosInc");
  Register<TVALengthPosIncWizard>(manager, types, "VALengthPosInc");
  Register<TConvSyncPosIncWizard>(manager, types, "ConvSyncPosInc");
  Register<TManualWizard>(manager, types, "FromFileInc");
  Register<TManualPosIncWizard>(manager, types, "ManualInc");
}

}  // namespace tav
