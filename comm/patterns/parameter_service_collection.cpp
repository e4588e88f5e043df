/*
 * Creates the custom patterns that a protocol generation supports and forwards binary text
 * conversion to the protocol value helpers.
 */
#include "comm/patterns/parameter_service_collection.h"

#include "comm/server/protocol_values.h"

namespace tav {

TParameterServiceCollection::TParameterServiceCollection(TVeskConnection& service,
                                                         uint8_t version) {
  // Version 0x43 gives 0x40; the low nibble plays no part in the choice.
  const uint8_t generation = version & 0xF0;
  // Leaves all four pointers null, so callers must test them before use.
  if (generation != 0x20 && generation != 0x30 && generation != 0x40) return;
  write_pattern_ = std::make_unique<TCustomPattern>(service, 0x89);
  read_pattern_ = std::make_unique<TCustomPattern>(service, 0x88);
  // Generations 0x20 and 0x30 keep null string patterns.
  if (generation != 0x40) return;
  string_read_pattern_ = std::make_unique<TCustomPattern>(service, 0x15);
  string_write_pattern_ = std::make_unique<TCustomPattern>(service, 0x16);
}

std::string IntToBinText(int32_t byte_count, int64_t value) {
  return Int64ToBinStr(byte_count, value);
}

int64_t BinStrToValue(const std::string& text) { return BinStrToInt64(text); }

}  // namespace tav
