/*
 * Moves bytes between a script stream and a locked file, through a read buffer on one side and a
 * batch of pending writes on the other. A read that finds the buffer used up goes through Seek and
 * GetSize, which write out the pending bytes and set the file position before new bytes are
 * fetched. Open or Rewrite has to come first; Close writes out what is pending and returns the
 * stream to its unopened state.
 */
#include "script/values/sl_char_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
// Readers share a file; a writer keeps it to itself.
bool LockFile(int handle, bool read_only) {
  // LOCK_NB makes a conflicting lock fail at once instead of holding up the script.
  return ::flock(handle, (read_only ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
}

// Opens and locks; -1 when either fails.
int OpenLocked(const std::string& name, int flags, bool read_only) {
  const int handle = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  if (handle >= 0 && !LockFile(handle, read_only)) {
    ::close(handle);
    return -1;
  }
  return handle;
}
}  // namespace

TSLCharFile::~TSLCharFile() {
  if (!IsOpen()) return;
  try {
    FlushWrites();
  } catch (const Exception&) {
    // Nobody is left to be told; a caller that cares closes the file itself.
  }
  ::close(handle_);
}

std::string TSLCharFile::GetFileNamePart(int part) const { return FileNamePart(file_name_, part); }

// The file name and the allocated buffer stay, so the stream can be opened again; a successful
// Open or Rewrite sets writable_ anew.
void TSLCharFile::ResetState() {
  handle_ = -1;
  position_ = 0;
  buffer_count_ = 0;
  buffer_index_ = 0;
  file_size_ = 0;
  at_end_ = false;
  pending_writes_.clear();
}

void TSLCharFile::Open(TSLStreamAccess access) {
  Close();
  const int flags = access == saRead ? O_RDONLY : access == saWrite ? O_WRONLY : O_RDWR;
  const bool known_access = access == saRead || access == saWrite || access == saReadWrite;
  if (!file_name_.empty() && known_access)
    handle_ = OpenLocked(LinuxPath(file_name_), flags, access == saRead);
  if (handle_ < 0)
    throw Exception(Format("%s error: File '%s' couldn't be opened", ClassName(), file_name_));
  writable_ = access != saRead;
  GetSize();
}

void TSLCharFile::Rewrite() {
  if (file_name_.empty()) return;
  // flock counts a second open of the same file as another user, so a handle kept here would make
  // the file look in use below.
  Close();
  const std::string path = LinuxPath(file_name_);
  // The old file goes only when nobody else uses it.
  const int old_file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool in_use = old_file >= 0 && !LockFile(old_file, false);
  const bool deleted = !in_use && (::unlink(path.c_str()) == 0 || errno == ENOENT);
  // Closing releases the lock, so it waits until the deletion has been tried.
  if (old_file >= 0) ::close(old_file);
  if (!deleted) throw Exception("File couldn't be created");
  // O_EXCL refuses a file that somebody else created under this name since the deletion.
  handle_ = OpenLocked(path, O_RDWR | O_CREAT | O_EXCL, false);
  if (handle_ < 0) throw Exception("File couldn't be created");
  writable_ = true;
  file_size_ = 0;
}

void TSLCharFile::Close() {
  if (!IsOpen()) return;
  std::exception_ptr failure;
  try {
    FlushWrites();
  } catch (const Exception&) {
    // Kept until the handle is closed and the state reset, so a caller that catches it finds the
    // stream closed.
    failure = std::current_exception();
  }
  ::close(handle_);
  ResetState();
  if (failure) std::rethrow_exception(failure);
}

int64_t TSLCharFile::GetSize() {
  if (!IsOpen()) throw Exception("File not opened");
  FlushWrites();
  file_size_ = ::lseek(handle_, 0, SEEK_END);
  ::lseek(handle_, position_, SEEK_SET);
  return file_size_;
}

void TSLCharFile::FillBuffer() {
  if (!IsOpen()) throw Exception("File not opened");
  if (at_end_) throw Exception("Try to read past the end of the file");
  if (buffer_index_ < buffer_count_) return;
  Seek(position_);  // refreshes the size and puts the file at position_
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
  const ssize_t count = ::read(handle_, buffer_.get(), kBufferSize);
  // Emptied before the result is checked, so a failed read leaves no stale bytes to hand out.
  buffer_index_ = 0;
  buffer_count_ = 0;
  if (count == 0)
    throw Exception(Format("%s error: tried to read past the end of file", ClassName()));
  if (count < 0) throw Exception("Internal error");
  buffer_count_ = static_cast<size_t>(count);
}

uint8_t TSLCharFile::Read() {
  FillBuffer();
  const uint8_t byte = buffer_[buffer_index_++];
  ++position_;
  // Set along with the last byte: in a file of 3 bytes the third Read makes Eof true, and a fourth
  // raises.
  at_end_ = position_ >= file_size_;
  return byte;
}

int64_t TSLCharFile::ReadBlock(char* buffer, int64_t count) {
  int64_t read = 0;
  // With 20000 bytes in the file and as many asked for, a full first buffer gives 16384 and the
  // second pass 3616.
  while (read < count && !at_end_) {
    FillBuffer();
    // As far as Read would go byte by byte: to the end known, or one byte when that is behind.
    const int64_t piece =
        std::min({count - read, std::max<int64_t>(file_size_ - position_, 1),
                  static_cast<int64_t>(buffer_count_ - buffer_index_)});
    std::memcpy(buffer + read, buffer_.get() + buffer_index_, static_cast<size_t>(piece));
    buffer_index_ += static_cast<size_t>(piece);
    position_ += piece;
    read += piece;
    at_end_ = position_ >= file_size_;
  }
  return read;
}

void TSLCharFile::Write(uint8_t byte) {
  const char text = static_cast<char>(byte);
  Append(&text, 1);
}

void TSLCharFile::WriteBlock(const char* data, int64_t count) { Append(data, count); }

void TSLCharFile::Append(const char* data, int64_t count) {
  if (!IsOpen()) throw Exception("File not opened");
  if (!writable_) throw Exception("Disk full while writing to file");
  pending_writes_.append(data, static_cast<size_t>(count));
  if (pending_writes_.size() >= kWriteBatch) FlushWrites();
  position_ += count;
  if (file_size_ < position_) file_size_ = position_;
}

void TSLCharFile::FlushWrites() {
  size_t written = 0;
  // A write may take only a part: if 40000 of 65536 bytes are accepted, the next pass offers the
  // other 25536.
  while (written < pending_writes_.size()) {
    const ssize_t count =
        ::write(handle_, pending_writes_.data() + written, pending_writes_.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Dropped, so that a later Close or the destructor doesn't fail on the same bytes again.
      pending_writes_.clear();
      throw Exception("Disk full while writing to file");
    }
    written += static_cast<size_t>(count);
  }
  pending_writes_.clear();
}

void TSLCharFile::Seek(int64_t position) {
  if (position > GetSize()) throw Exception("Try to seek past the end of the file");
  if (position < 0) throw Exception("Try to seek to a position less than zero");
  if (position == position_) return;
  // With 100 bytes buffered, index 40 and position_ 1040, a seek to 1010 gives index 10 and stays
  // in the buffer; 1100 gives index 100 and drops it.
  const int64_t index = static_cast<int64_t>(buffer_index_) + (position - position_);
  if (index >= 0 && index < static_cast<int64_t>(buffer_count_)) {
    buffer_index_ = static_cast<size_t>(index);
  } else {
    buffer_index_ = 0;
    buffer_count_ = 0;
    ::lseek(handle_, position, SEEK_SET);
  }
  position_ = position;
  at_end_ = position_ >= file_size_;
}

}  // namespace tav
