#pragma once

#include <string>

namespace tav {

// Opens the vendor's home page on the desktop. Only a web address (http or https) goes there, as
// the text comes from a settings file; anything else is only shown in a message.
void OpenHomePage(const std::string& address);

}  // namespace tav
