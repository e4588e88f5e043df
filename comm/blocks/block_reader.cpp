/*
 * Splits a drive block read into records of one pooled actor and later hands their data back as
 * one continuous stream of bytes. Put queues the records and Execute sends them; Done then stores
 * the result and calls OnDone. The actor's current record and chunk_ together form the read
 * position, so whatever rewinds the one must empty the other. The connection is kept by pointer
 * and used again while reading, so it must outlive the reads.
 */
#include "comm/blocks/block_reader.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "comm/blocks/record_results.h"
#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_layout.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"

namespace tav {

TBlockReader::TBlockReader(uint8_t code, const std::string& actor_name)
    : code_(code), actor_(actor_name) {
  actor_->OnDone = [this](TVeskActor&) { Done(); };
}

void TBlockReader::Clear() {
  RefuseWhileBusy("Clear");
  actor_->Clear();
  connection_ = nullptr;
  chunk_.clear();
  size_ = 0;
}

void TBlockReader::Put(const TVeskConnection& connection, uint32_t address, uint32_t size) {
  // Checked before Clear, so that the error names Put.
  RefuseWhileBusy("Put");
  Clear();
  const std::string operation = ClassName() + ".Put";
  if (!connection.IsOnline()) throw Exception(operation + ": device is not online");
  const uint32_t word_size = CheckedWordSize(connection, operation);
  if (size % word_size != 0) throw Exception(operation + ": data word size error");
  const TGetBlockPattern& pattern = Pattern(connection);
  const auto chunk_size = static_cast<uint32_t>(pattern.GetMaxSize());
  const uint32_t units_per_word = connection.GetAddressUnitsPerWord();
  for (uint32_t done = 0; done < size;) {
    const uint32_t count = std::min(chunk_size, size - done);
    pattern.Put(*actor_, address, static_cast<uint8_t>(count));
    done += count;
    // Addresses count the drive's units, not bytes: with 2-byte words and one unit per word, a
    // 64-byte record moves the address by 32.
    address += count / word_size * units_per_word;
  }
  size_ = size;
  // Set last: after a throw above, Execute still finds no connection and refuses.
  connection_ = &connection;
}

void TBlockReader::Execute() {
  RefuseWhileBusy("Execute");
  if (!connection_) throw Exception(ClassName() + ".Execute: not initialized");
  actor_->Execute();
}

void TBlockReader::Reset() {
  RefuseWhileBusy("Reset");
  actor_->Reset();
  chunk_.clear();
}

int32_t TBlockReader::ReadBytes(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  const auto wanted = static_cast<size_t>(std::max(count, 0));
  size_t done = 0;
  // Uses up whole chunks while they do not suffice. With 4-byte records and 10 bytes wanted, two
  // are copied here; the third gives 2 below and keeps 2 for the next call.
  while (chunk_.size() + done < wanted) {
    std::memcpy(bytes + done, chunk_.data(), chunk_.size());
    done += chunk_.size();
    chunk_.clear();
    if (connection_ && actor_->GetIndex() < actor_->GetCount()) {
      chunk_ = Pattern(*connection_).GetData(*actor_);
      actor_->Next();
    }
    if (chunk_.empty()) break;
  }
  const size_t taken = std::min(wanted - done, chunk_.size());
  std::memcpy(bytes + done, chunk_.data(), taken);
  chunk_.erase(0, taken);
  return static_cast<int32_t>(done + taken);
}

std::string TBlockReader::ReadString(int32_t count) {
  std::string text(static_cast<size_t>(std::max(count, 0)), '\0');
  text.resize(static_cast<size_t>(ReadBytes(text.data(), count)));
  return text;
}

void TBlockReader::RefuseWhileBusy(const char* operation) const {
  if (IsBusy()) throw Exception(ClassName() + "." + operation + ": actor is busy");
}

// typeid sees the derived type, so a flash reader's errors carry its own name.
std::string TBlockReader::ClassName() const { return ClassNameOf(typeid(*this)); }

const TGetBlockPattern& TBlockReader::Pattern(const TVeskConnection& connection) const {
  return connection.Patterns().Get<TGetBlockPattern>(code_);
}

void TBlockReader::Done() {
  result_ = FirstFailedResult(*actor_);
  chunk_.clear();
  if (OnDone) OnDone(*this);
}

}  // namespace tav
