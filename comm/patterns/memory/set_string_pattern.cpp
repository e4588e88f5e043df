/*
 * Puts a text write into the actor.
 */
#include "comm/patterns/memory/set_string_pattern.h"

namespace tav {

void TSetStringPattern::Put(TVeskActor& actor, uint32_t address, uint8_t length,
                            const std::string& text, int32_t tag) const {
  TSetStringRecord record;
  record.Address = address;
  record.Length = length;
  // The terminator is added on encoding and not counted here: length 8 can give 9 bytes.
  record.Text = TShortBytes::Of(text.substr(0, length));
  PutRecord(actor, record, tag);
}

}  // namespace tav
