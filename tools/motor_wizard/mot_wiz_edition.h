#pragma once

namespace tav {

class TSLDictionary;

// What the motor wizard needs of the edition: whether a definition the user picked supports the
// edition's configurator. The composition hands one to the manager only in the edition.
class TMotWizEdition {
 public:
  virtual ~TMotWizEdition() = default;
  virtual bool AdfSupportsZebConfigurator(const TSLDictionary& definition) const = 0;
};

}  // namespace tav
