/*
 * Defines the program-wide factory pointer that is declared in the header.
 */
#include "comm/client/vesk_interface_factory.h"

namespace tav {

TVeskInterfaceFactory* VeskInterfaceFactory = nullptr;

}  // namespace tav
