/*
 * Connects the motor wizard to the configurator service by casting the general device service to
 * the edition's own. Any other service passed in raises std::bad_cast. SaveTable just requests the
 * save; its outcome is read through TableSaveFailure afterwards.
 */
#include "edition/configurator/zeb_mot_wiz_edition.h"

#include "edition/configurator/adf_supports_zeb_configurator.h"
#include "edition/configurator/zeb_configurator_service.h"

namespace tav {

bool TZebMotWizEdition::AdfSupportsZebConfigurator(const TSLDictionary& definition) const {
  // The tav:: is needed: without it the name would find this method, not the free function.
  return tav::AdfSupportsZebConfigurator(&definition);
}

TServiceProvider& TZebMotWizEdition::ConfiguratorProvider(TDeviceService& configurator) const {
  return dynamic_cast<TZebConfiguratorService&>(configurator).Provider();
}

void TZebMotWizEdition::SaveTable(TDeviceService& configurator, TServiceClient&) const {
  // The service notifies the provider's current client, the wizard's, once the save has ended.
  dynamic_cast<TZebConfiguratorService&>(configurator).RequestSaveToFlash();
}

std::string TZebMotWizEdition::TableSaveFailure(const TDeviceService& configurator) const {
  return dynamic_cast<const TZebConfiguratorService&>(configurator).SaveFailure();
}

}  // namespace tav
