#pragma once

namespace tav {

class TParameterManager;

// Registers the parameter classes under their type words.
void RegisterParameterClasses(TParameterManager& manager);

}  // namespace tav
