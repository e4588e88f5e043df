/*
 * Works out how many bytes of whole data words fit in one block telegram, from the layout and
 * buffer size of an online connection.
 */
#include "comm/client/block_size.h"

#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_layout.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

int32_t MaxBlockSize(const TVeskConnection& service, const std::string& class_name,
                     TBlockDirection direction) {
  const std::string operation = class_name + ".GetMaxSize";
  if (!service.IsOnline()) throw Exception(operation + ": service is not online");
  const int32_t word_size = CheckedWordSize(service, operation);
  const int32_t beside_block =
      direction == bdRead ? 2 : 1 + CheckedAddressWidth(service, operation);
  const int32_t room = service.GetMaxBufferSize() - beside_block;
  // The integer division rounds down to whole words: a write with a 64 byte buffer, 4 address
  // bytes and 4 byte words has room for 59 bytes and gets 56.
  const int32_t size = room > 0 ? room / word_size * word_size : 0;
  if (size == 0) {
    throw Exception(Format("%s: a buffer size of %d bytes leaves no room for a data word",
                           operation, service.GetMaxBufferSize()));
  }
  return size;
}

}  // namespace tav
