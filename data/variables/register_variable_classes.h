#pragma once

namespace tav {

class TVariableManager;

// Registers the variable classes under their type names, in the order the type keywords list
// them: "UInt8", "SInt8", "UInt16", "SInt16", "UInt32", "SInt32", "UInt48", "SInt48", "Bool",
// "Bool16", "String", "TavFloat", "FloatIEEE754", "EnumDir16", "EnumDir8".
void RegisterVariableClasses(TVariableManager& manager);

}  // namespace tav
