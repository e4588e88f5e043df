#pragma once

#include <cstdint>

namespace tav {

class TOsciService;

// Shows the setup's name and comment in the program's name dialog and takes what the user
// confirms, in one update of the service's provider. The comment goes first, so that a name
// refused as another setup's keeps the comment typed with it; a name left blank becomes a unique
// one, as a new setup's does. Nothing without the name dialog.
void EditSetupProperties(TOsciService& service, int32_t index);

}  // namespace tav
