/*
 * Puts a block write into the actor and reports the largest block one request takes.
 */
#include "comm/patterns/memory/set_block_pattern.h"

#include "comm/client/block_size.h"

namespace tav {

void TSetBlockPattern::Put(TVeskActor& actor, uint32_t address, const std::string& data,
                           int32_t tag) const {
  TSetBlockRecord record;
  record.Address = address;
  record.Data = TShortBytes::Of(data);
  // Taken after the cut to 255 bytes, so 300 bytes of input give Length 255.
  record.Length = record.Data.Length;
  PutRecord(actor, record, tag);
}

int32_t TSetBlockPattern::GetMaxSize() const {
  return MaxBlockSize(Service(), PatternClass().ClassName(), bdWrite);
}

}  // namespace tav
