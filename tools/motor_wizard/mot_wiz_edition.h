#pragma once

#include <string>

namespace tav {

class TDeviceService;
class TServiceClient;
class TServiceProvider;
class TSLDictionary;

// What the motor wizard needs of the edition: whether a definition the user picked supports the
// edition's configurator, and the saving of the configurator's table on the drive before the
// wizard writes. The composition hands one to the manager only in the edition.
class TMotWizEdition {
 public:
  virtual ~TMotWizEdition() = default;
  virtual bool AdfSupportsZebConfigurator(const TSLDictionary& definition) const = 0;
  // The provider that serves the configurator's clients.
  virtual TServiceProvider& ConfiguratorProvider(TDeviceService& configurator) const = 0;
  // While the client is served by the configurator's provider: asks the configurator to save its
  // table on the drive; the configurator notifies the client when the save has ended, whether
  // the table was saved or not.
  virtual void SaveTable(TDeviceService& configurator, TServiceClient& client) const = 0;
  // Why the last save did not save the table; empty when it did.
  virtual std::string TableSaveFailure(const TDeviceService& configurator) const = 0;
};

}  // namespace tav
