/*
 * Keeps the throws of the name index template in one place, outside its header.
 */
#include "runtime/objects/name_index.h"

#include "runtime/exception.h"

namespace tav {

void RaiseDuplicateName() { throw Exception("String list does not allow duplicates"); }

void RaiseNameIndexOutOfBounds(int32_t index) {
  throw Exception(Format("List index out of bounds (%d)", index));
}

}  // namespace tav
