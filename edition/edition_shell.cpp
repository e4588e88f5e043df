#include "edition/edition_shell.h"

namespace tav {

TEditionShell* EditionShell = nullptr;

}  // namespace tav
