#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TDirItem;

// The name of a copy of the variable named name in the section: the name itself while no
// variable has it, else the name up to its first "(" with "(n)" for the first n from 1 that no
// variable of the section has.
std::string VarCopyName(const TDirItem& section, const std::string& name);

// The memory address of a copy that follows the variable at address ("high:low.bit", high and bit
// optional), data_size bytes long: the next bit, after bit F the first bit of the next word; the
// next data_size bytes without a bit. The result always names the high word.
std::string VarCopyAddress(const std::string& address, int32_t data_size);

}  // namespace tav
