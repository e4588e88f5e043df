#pragma once

#include <string>

namespace tav::test {

// The bytes as hexadecimal pairs between blanks: "30 00 10".
std::string Hex(const std::string& bytes);

}  // namespace tav::test
