/*
 * Encodes integers in the widths of the connection; a width is checked before anything is
 * appended, so a refused value leaves the telegram unchanged.
 */
#include "comm/client/telegram_writer.h"

#include "comm/server/protocol_values.h"
#include "comm/client/vesk_layout.h"

namespace tav {

void TTelegramWriter::AddWord16(uint16_t value) { telegram_ += Int64ToBytesLE(2, value); }

void TTelegramWriter::AddAddress(uint32_t address) {
  telegram_ += Int64ToBytesLE(CheckedAddressWidth(service_, operation_), address);
}

void TTelegramWriter::AddDataWord(uint32_t value) {
  telegram_ += Int64ToBytesLE(CheckedWordSize(service_, operation_), value);
}

}  // namespace tav
