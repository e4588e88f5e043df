#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "script/values/sl_object.h"

namespace tav {

using TSLCharSet = std::bitset<256>;

enum TSLStreamAccess : uint8_t { saRead = 0, saWrite = 1, saReadWrite = 2 };

// A stream of bytes that script text is read from and written to. Multi-byte values are
// little-endian.
class TSLCharStream : public TSLObject {
 public:
  virtual void Open(TSLStreamAccess access) = 0;
  virtual void Rewrite() = 0;  // created empty for writing
  virtual void Close() = 0;
  virtual int64_t GetPosition() const = 0;  // 0 is the first byte
  virtual uint8_t Read() = 0;
  virtual void Write(uint8_t byte) = 0;
  virtual void Seek(int64_t position) = 0;  // absolute
  virtual bool Eof() const = 0;

  uint16_t ReadWord();
  void WriteWord(uint16_t value);
  int64_t ReadInt64();
  void WriteInt64(int64_t value);
  // Reads up to the end or up to a byte of stops, which is consumed but not returned.
  std::string ReadUntil(const TSLCharSet& stops);
  // Up to count bytes into buffer, fewer when the end comes first; gives the number read.
  // Like one Read or Write per byte; a stream may move the bytes at once.
  virtual int64_t ReadBlock(char* buffer, int64_t count);
  virtual void WriteBlock(const char* data, int64_t count);
  std::string ReadString(int64_t count);      // fewer bytes when the end comes first
  void WriteString(const std::string& text);  // no length, no terminator

  // The storage the stream reads, as registered with the storage ID table; 0 for none.
  uint16_t StorageID() const { return storage_id_; }
  void SetStorageID(uint16_t id) { storage_id_ = id; }
  const std::string& StorageName() const { return storage_name_; }
  void SetStorageName(std::string name) { storage_name_ = std::move(name); }

 private:
  uint16_t storage_id_ = 0;
  std::string storage_name_;
};

}  // namespace tav
