#pragma once

#include <string>

namespace tav {

class TProgramRegistry;

// Whether the password is the developer's: its MD5 digest equals the settings' "Login"
// "DeveloperPasswordDigest" (32 hexadecimal digits), compared in constant time. There is no
// built-in digest: without a valid setting no password is the developer's.
bool IsDeveloperPassword(const TProgramRegistry& settings, const std::string& password);

}  // namespace tav
