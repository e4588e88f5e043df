/*
 * Binds type names to wizard classes in two separate registrations of the manager, one for values
 * and one for parameters, so "DOUBLE" and "STRING" each name a different class in either one.
 */
#include "tools/motor_wizard/register_wizard_classes.h"

#include "tools/motor_wizard/mot_wiz_manager.h"

namespace tav {

void RegisterWizardClasses(TMotWizManager& manager) {
  manager.RegisterValueClass("DOUBLE", WizardValueClass<TWizValDouble>());
  manager.RegisterValueClass("STRING", WizardValueClass<TWizValString>());
  manager.RegisterParameterClass("DOUBLE", WizardParameterClass<TWizParDouble>());
  manager.RegisterParameterClass("STRING", WizardParameterClass<TWizParString>());
  manager.RegisterParameterClass("ENUM", WizardParameterClass<TWizParEnum>());
  manager.RegisterParameterClass("BOOLEAN", WizardParameterClass<TWizParBoolean>());
}

}  // namespace tav
