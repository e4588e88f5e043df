#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "script/values/sl_char_stream.h"

namespace tav {

// A byte stream in a file named by a program path (LinuxPath finds it). Files read are shared with
// other readers only, files written are used by nobody else (among those that lock files). Reads
// go through a buffer of kBufferSize bytes; writes are gathered up to kWriteBatch bytes and reach
// the file before anything else moves the file position, so that reads and writes land where they
// would without it. Reading and writing interleaved are not kept in step: writes go to the file's own
// position, not to GetPosition.
class TSLCharFile : public TSLCharStream {
 public:
  static constexpr size_t kBufferSize = 16 * 1024;
  static constexpr size_t kWriteBatch = 64 * 1024;  // writes gathered before they reach the file

  TSLCharFile() = default;
  ~TSLCharFile() override;

  void SetFileName(std::string name) { file_name_ = std::move(name); }
  const std::string& FileName() const { return file_name_; }
  bool IsOpen() const { return handle_ >= 0; }
  int64_t GetSize();
  std::string GetFileNamePart(int part) const;

  // Opens an existing file; "<class> error: File '<name>' couldn't be opened" otherwise.
  void Open(TSLStreamAccess access) override;
  // Deletes the file and creates it anew; "File couldn't be created" when that fails.
  void Rewrite() override;
  void Close() override;
  int64_t GetPosition() const override { return position_; }
  uint8_t Read() override;
  int64_t ReadBlock(char* buffer, int64_t count) override;
  void Write(uint8_t byte) override;
  void WriteBlock(const char* data, int64_t count) override;
  void Seek(int64_t position) override;
  bool Eof() const override { return at_end_; }

 private:
  // Reads the next bytes into the buffer once it is used up.
  void FillBuffer();
  // What Write and WriteBlock write, beyond the reach of derived streams.
  void Append(const char* data, int64_t count);
  void FlushWrites();
  void ResetState();

  int handle_ = -1;
  std::string file_name_;
  std::unique_ptr<uint8_t[]> buffer_;  // made at the first read
  int64_t position_ = 0;     // logical position: the next byte to hand out
  size_t buffer_count_ = 0;  // valid bytes in buffer_
  size_t buffer_index_ = 0;  // the next byte of buffer_ to hand out
  bool at_end_ = false;      // computed by Read and Seek only
  int64_t file_size_ = 0;    // the size known to the stream
  bool writable_ = false;
  std::string pending_writes_;
};

}  // namespace tav
