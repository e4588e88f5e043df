#pragma once

namespace tav {

class TSLDictionary;

// Whether an actuator definition is made for the edition's configurator: one of its
// "ZebParameters" sets the drive's marker, parameter 8264, to 2.
bool AdfSupportsZebConfigurator(const TSLDictionary* definition);

}  // namespace tav
