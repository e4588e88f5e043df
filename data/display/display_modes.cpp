#include "data/display/display_modes.h"

namespace tav {

TDisplayModes DisplayModes;

}  // namespace tav
