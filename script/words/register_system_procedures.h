#pragma once

namespace tav {

class TSLDictionary;

// Adds every built-in word under its name, and the values "true" and "false".
void RegisterSystemProcedures(TSLDictionary& dictionary);

}  // namespace tav
