/*
 * Binds the three command patterns to one connection and tells by the version's high nibble
 * whether they may be used.
 */
#include "scope/service/scope_service_collection.h"

namespace tav {

bool TScopeServiceCollection::Supports(uint8_t protocol_version) {
  const uint8_t generation = protocol_version & 0xF0;
  // 0x31 passes, 0x50 does not.
  return generation == 0x20 || generation == 0x30 || generation == 0x40;
}

TScopeServiceCollection::TScopeServiceCollection(TVeskConnection& connection)
    : read_(connection, kRead), write_(connection, kWrite), control_(connection, kControl) {}

}  // namespace tav
