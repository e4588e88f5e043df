#pragma once

#include <string>

namespace tav {

// The program's texts are Windows-1252; the toolkit and the terminal speak UTF-8.
std::string Cp1252ToUtf8(const std::string& text);
// Characters Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(const std::string& text);

}  // namespace tav
