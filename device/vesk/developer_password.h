#pragma once

#include <string>

namespace tav {

class TProgramRegistry;

// Whether the password is the developer's: its MD5 digest equals the one the settings hold under
// "Login\DeveloperPasswordDigest" (32 hexadecimal digits), compared in constant time. Without the
// setting, or with one that is not a digest, no password is; the program holds none of its own.
bool IsDeveloperPassword(const TProgramRegistry& settings, const std::string& password);

}  // namespace tav
