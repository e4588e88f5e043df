#pragma once

namespace tav {

class TMotWizManager;

// Registers the wizard value classes "DOUBLE" and "STRING", then the wizard parameter classes
// "DOUBLE", "STRING", "ENUM" and "BOOLEAN".
void RegisterWizardClasses(TMotWizManager& manager);

}  // namespace tav
