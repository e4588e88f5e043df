#pragma once

#include <cstdint>

#include "script/values/sl_char_file.h"
#include "script/text/sl_cipher_key.h"
#include "script/text/storage_format.h"

namespace tav {

// A byte file with a cipher switch: while the cipher is on, every byte read is deciphered and
// every byte written enciphered. An enciphered stream starts with the plain header "%SLE" and
// four enciphered bytes: two random ones, which make two writes of the same text differ
// throughout, and their complements, by which a reader tells the header from plain text that
// happens to start with "%SLE". The cipher state advances by the bytes as stored, so a stream
// deciphers only when read from its header on in one pass.
class TSLCryptFile final : public TSLCharFile {
 public:
  // With the key of ScriptCipherKey at this moment.
  TSLCryptFile();

  void SetCipherOn(bool on) { cipher_on_ = on; }
  bool CipherOn() const { return cipher_on_; }

  uint8_t Read() override;
  int64_t ReadBlock(char* buffer, int64_t count) override;
  void Write(uint8_t byte) override;
  void WriteBlock(const char* data, int64_t count) override;

  // Starts the cipher afresh and writes the header, its random bytes through the cipher switch.
  void WriteCryptHeader();
  // Starts the cipher afresh and reads the header; raises "wrong crypt header in stream" unless
  // the stream starts with it (its check bytes are tested with the cipher on).
  void ReadCryptHeader();
  // sfEASCII when a header starts at the position, else sfASCII; the position stays.
  TStorageFormat DetectFormat();
  // The start of a stored text at the position: detects its format and, for sfEASCII, switches
  // the cipher on and reads the header, so that what follows reads as plain text.
  TStorageFormat BeginReadingText();
  // For sfEASCII switches the cipher on and writes the header, so that what follows is
  // enciphered.
  void BeginWritingText(TStorageFormat format);

 private:
  static constexpr int kHeaderSize = 8;

  uint8_t Encipher(uint8_t byte);
  uint8_t Decipher(uint8_t byte);
  void Advance(uint8_t stored);

  TSLCipherKey key_;
  uint16_t state_;
  bool cipher_on_ = false;
};

}  // namespace tav
