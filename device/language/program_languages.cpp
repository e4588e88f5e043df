/*
 * Defines the one shared language choice, which the text functions read at each call.
 */
#include "device/language/program_languages.h"

namespace tav {

TProgramLanguages ProgramLanguages;

}  // namespace tav
