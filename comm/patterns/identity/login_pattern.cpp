/*
 * Encodes a login text and unpacks the drive's description of itself from a fixed sequence of
 * fields.
 */
#include "comm/patterns/identity/login_pattern.h"

namespace tav {

namespace {
constexpr size_t kLoginTextLength = 16;
constexpr size_t kNameLength = 16;
}  // namespace

void TLoginPattern::Put(TVeskActor& actor, const std::string& text, int32_t tag) const {
  TLoginRecord record;
  record.Text = TShortBytes::Of(text);
  PutRecord(actor, record, tag);
}

void TLoginPattern::EncodeFields(const TLoginRecord& record, TTelegramWriter& writer) {
  // A text of 20 bytes goes out as its first 16.
  writer.AddBytes(record.Text.Text().substr(0, kLoginTextLength));
}

void TLoginPattern::DecodeFields(TTelegramReader& reader, TLoginRecord& record) {
  record.Version = reader.Byte();
  // The reply has the address width before the word size, the reverse of the record's order.
  record.AddressWidth = reader.Byte();
  record.WordSize = reader.Byte();
  record.AddressUnitsPerWord = reader.Byte();
  record.MaxBufferSize = reader.Byte();
  for (uint16_t& word : record.Words) word = reader.Word16();
  // Uses the width decoded above from this same reply, so that byte must be read first.
  record.FlashBaseAddress = reader.Address(record.AddressWidth);
  const std::string name = reader.Bytes(kNameLength);
  // Without a 0 byte, find gives npos and substr keeps all 16 characters.
  record.Name = TShortBytes::Of(name.substr(0, name.find('\0')));
}

}  // namespace tav
