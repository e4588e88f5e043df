#pragma once

#include <string>

namespace tav {

// Links whose text comes from a settings or vendor file, opened on the desktop only in a safe
// form; anything else is only shown in a message that names the text.
// The vendor's home page: only a web address (http or https).
void OpenHomePage(const std::string& address);
// A mail address, handed on as "MAILTO:" and the address: only one without "?" (which would add
// headers or a body), blanks or control characters.
void OpenMailAddress(const std::string& address);
// A file by its Linux path, shown with the desktop's program for it; where there is none, a
// message names the file: one the program has just written, or a document it ships.
void ShowWrittenFile(const std::string& path);
void ShowDocument(const std::string& path);

}  // namespace tav
