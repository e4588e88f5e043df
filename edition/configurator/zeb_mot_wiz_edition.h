#pragma once

#include "tools/motor_wizard/mot_wiz_edition.h"

namespace tav {

// The motor wizard's view of the edition: definitions must set the configurator's marker, and the
// configurator's table goes to the drive's flash before the wizard stops the firmware to write.
class TZebMotWizEdition final : public TMotWizEdition {
 public:
  bool AdfSupportsZebConfigurator(const TSLDictionary& definition) const override;
  TServiceProvider& ConfiguratorProvider(TDeviceService& configurator) const override;
  void SaveTable(TDeviceService& configurator, TServiceClient& client) const override;
  std::string TableSaveFailure(const TDeviceService& configurator) const override;
};

}  // namespace tav
