#pragma once

#include <memory>
#include <string>

#include "ui/event_source.h"

namespace tav {

class TApplication;

// Loads the window back end (the module tavcmdr_qt.so of the program folder) and gives it the
// application; freeing what it returns takes the back end off again. The module stays loaded.
// Raises with the loader's message when the module cannot be loaded.
std::unique_ptr<TEventSource> LoadWindowBackEnd(TApplication& application,
                                                const std::string& program_folder);

}  // namespace tav
