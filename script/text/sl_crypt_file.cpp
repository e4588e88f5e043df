/*
 * Puts a cipher between the caller and the bytes of the file: each byte is combined with the high
 * byte of a 16-bit state, which then moves on by the byte as stored. Reader and writer pass
 * through the same states as long as both start at the header with the same key. BeginReadingText
 * and BeginWritingText set this up and must come before the text itself. The key is copied at
 * construction, so a later SetScriptCipherKey does not affect an existing object, and its one
 * state serves both reading and writing.
 */
#include "script/text/sl_crypt_file.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "runtime/exception.h"

namespace tav {

namespace {
constexpr char kMagic[] = "%SLE";
constexpr int kMagicSize = 4;

// The check bytes are the complements of the random ones.
bool ChecksOut(const uint8_t (&random)[4]) {
  return random[2] == static_cast<uint8_t>(~random[0]) &&
         random[3] == static_cast<uint8_t>(~random[1]);
}

[[noreturn]] void RaiseWrongHeader() { throw Exception("wrong crypt header in stream"); }
}  // namespace

TSLCryptFile::TSLCryptFile()
    : key_(ScriptCipherKey()), state_(key_.start) {}

void TSLCryptFile::Advance(uint8_t stored) {
  // In unsigned arithmetic: the state wraps around, as a 16-bit number does.
  state_ = static_cast<uint16_t>((uint32_t{stored} + state_) * key_.multiplier + key_.increment);
}

// With the state at 0x1234, the byte 0x41 is stored as 0x41 ^ 0x12 = 0x53. Decipher turns 0x53
// back into 0x41 in that state, and both then advance by 0x53.
uint8_t TSLCryptFile::Encipher(uint8_t byte) {
  const auto stored = static_cast<uint8_t>(byte ^ state_ >> 8);
  Advance(stored);
  return stored;
}

uint8_t TSLCryptFile::Decipher(uint8_t byte) {
  const auto plain = static_cast<uint8_t>(byte ^ state_ >> 8);
  Advance(byte);
  return plain;
}

uint8_t TSLCryptFile::Read() {
  const uint8_t byte = TSLCharFile::Read();
  return cipher_on_ ? Decipher(byte) : byte;
}

int64_t TSLCryptFile::ReadBlock(char* buffer, int64_t count) {
  if (!cipher_on_) return TSLCharFile::ReadBlock(buffer, count);
  // The cipher follows every byte taken, as it does byte by byte, also when a read fails.
  const int64_t start = GetPosition();
  // The distance the position moved tells how many bytes arrived: if 10 are asked for and 4 come,
  // 4 are deciphered and the state takes 4 steps.
  const auto decipher = [&] {
    for (int64_t i = 0; i < GetPosition() - start; ++i) {
      buffer[i] = static_cast<char>(Decipher(static_cast<uint8_t>(buffer[i])));
    }
  };
  try {
    TSLCharFile::ReadBlock(buffer, count);
  } catch (...) {
    decipher();
    throw;
  }
  decipher();
  return GetPosition() - start;
}

void TSLCryptFile::Write(uint8_t byte) { TSLCharFile::Write(cipher_on_ ? Encipher(byte) : byte); }

void TSLCryptFile::WriteBlock(const char* data, int64_t count) {
  if (!cipher_on_) return TSLCharFile::WriteBlock(data, count);
  for (int64_t i = 0; i < count; ++i) Write(static_cast<uint8_t>(data[i]));
}

void TSLCryptFile::WriteCryptHeader() {
  state_ = key_.start;
  // The inherited Write goes around the cipher, so the magic stays readable and does not advance
  // the state.
  for (int i = 0; i < kMagicSize; ++i) TSLCharFile::Write(static_cast<uint8_t>(kMagic[i]));
  // Asked here, not when a file opens: most files are never enciphered.
  const uint32_t random = std::random_device()();
  const auto first = static_cast<uint8_t>(random);
  const auto second = static_cast<uint8_t>(random >> 8);
  for (const uint8_t byte :
       {first, second, static_cast<uint8_t>(~first), static_cast<uint8_t>(~second)}) {
    Write(byte);
  }
}

void TSLCryptFile::ReadCryptHeader() {
  state_ = key_.start;
  // Tested first, so that a stream too short for a header raises the header error and not one from
  // reading past the end.
  if (GetSize() - GetPosition() < kHeaderSize) RaiseWrongHeader();
  for (int i = 0; i < kMagicSize; ++i) {
    if (TSLCharFile::Read() != static_cast<uint8_t>(kMagic[i])) RaiseWrongHeader();
  }
  uint8_t random[4];
  for (uint8_t& byte : random) byte = Read();
  if (cipher_on_ && !ChecksOut(random)) RaiseWrongHeader();
}

TStorageFormat TSLCryptFile::DetectFormat() {
  const int64_t start = GetPosition();
  const int64_t available = std::min<int64_t>(GetSize() - start, kHeaderSize);
  uint8_t header[kHeaderSize];
  for (int64_t i = 0; i < available; ++i) header[i] = TSLCharFile::Read();
  Seek(start);
  // The length is tested before the comparison, as a short stream leaves part of the buffer unset.
  if (available < kHeaderSize || std::memcmp(header, kMagic, kMagicSize) != 0) return sfASCII;
  // The trial deciphering moves the state, so it is saved here and put back, and a cipher already
  // running is not disturbed.
  const uint16_t state = state_;
  state_ = key_.start;
  uint8_t random[4];
  for (int i = 0; i < 4; ++i) random[i] = Decipher(header[kMagicSize + i]);
  state_ = state;
  return ChecksOut(random) ? sfEASCII : sfASCII;
}

TStorageFormat TSLCryptFile::BeginReadingText() {
  const TStorageFormat format = DetectFormat();
  if (format == sfEASCII) {
    // Switched on before the header is read; otherwise its random bytes would come in undeciphered
    // and their check would be skipped. DetectFormat has left the position at the header, which is
    // now read again.
    SetCipherOn(true);
    ReadCryptHeader();
  }
  return format;
}

void TSLCryptFile::BeginWritingText(TStorageFormat format) {
  // Any other format writes nothing and leaves the cipher switch as it was.
  if (format != sfEASCII) return;
  SetCipherOn(true);
  WriteCryptHeader();
}

}  // namespace tav
