#include "device/vesk/vesk_texts.h"

namespace tav {

TVeskTexts VeskTexts;

}  // namespace tav
