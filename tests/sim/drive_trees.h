#pragma once

#include <cstdint>
#include <string>

namespace tav {
class TSLDictionary;
}

namespace tav::sim {

class DriveMemory;

// The info node type that names a parameter tree.
constexpr uint16_t kTreeFileNode = 5;

// The bytes of an info node of the type as a drive of the protocol version keeps it: from
// generation 3x on, the name stands two bytes further.
std::string InfoNodeBytes(uint16_t type, uint16_t number, const std::string& name,
                          uint32_t start_address = 0, uint8_t version = 0x20);

// Every parameter of the module description ("ParameterArray") that the drive keeps gets the
// value 5.
void ProvideParameters(DriveMemory& memory, const TSLDictionary& module);
// Every parameter of the module description that the drive keeps gets its default as the drive
// sends it; one whose type has no default gets the value 5.
void ProvideDefaults(DriveMemory& memory, const TSLDictionary& module);
// Every variable of the module description ("VariableArray") gets its default in the same way,
// a text as many bytes as the variable holds.
void ProvideVariables(DriveMemory& memory, const TSLDictionary& module);

}  // namespace tav::sim
