/*
 * Gathers bytes in chunk_ and turns each full chunk into a write record of the pooled actor. Put
 * or PutEnc sets the command code and start address through Begin, PutData may follow many times,
 * and Execute cuts the remainder into a last record before sending. address_ is where the next
 * record goes and moves on only when one is cut. The connection is kept by pointer and must
 * outlive the writing.
 */
#include "comm/blocks/block_writer.h"

#include <algorithm>

#include "comm/blocks/record_results.h"
#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_layout.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "runtime/exception.h"

namespace tav {

namespace {
const char kClassName[] = "TBlockWriter";
constexpr uint8_t kRamCode = 0x31;
constexpr uint8_t kFlashCode = 0x32;
constexpr uint8_t kEncipheredCode = 0x37;
}  // namespace

TBlockWriter::TBlockWriter() {
  actor_->OnDone = [this](TVeskActor&) { Done(); };
}

void TBlockWriter::Clear() {
  RefuseWhileBusy("Clear");
  actor_->Clear();
  connection_ = nullptr;
  chunk_.clear();
  total_ = 0;
}

void TBlockWriter::Put(const TVeskConnection& connection, uint32_t address, bool flash) {
  RefuseWhileBusy("Put");
  Begin(connection, address, flash ? kFlashCode : kRamCode, false);
}

void TBlockWriter::PutEnc(const TVeskConnection& connection, uint32_t address) {
  RefuseWhileBusy("PutEnc");
  Begin(connection, address, kEncipheredCode, true);
}

void TBlockWriter::Begin(const TVeskConnection& connection, uint32_t address, uint8_t code,
                         bool enciphered) {
  // Clearing first and setting connection_ last leaves the writer uninitialised when a check
  // throws, so PutData and Execute then refuse.
  Clear();
  const std::string operation = std::string(kClassName) + (enciphered ? ".PutEnc" : ".Put");
  if (!connection.IsOnline()) throw Exception(operation + ": device is not online");
  const TSetBlockPattern& pattern = connection.Patterns().Get<TSetBlockPattern>(code);
  chunk_size_ = static_cast<size_t>(pattern.GetMaxSize());
  code_ = code;
  address_ = address;
  connection_ = &connection;
}

void TBlockWriter::PutData(const void* buffer, int32_t count) {
  RefuseWhileBusy("PutData");
  if (!connection_) throw Exception(std::string(kClassName) + ".PutData: not initialized");
  if (count <= 0) return;
  total_ += static_cast<uint32_t>(count);
  const char* bytes = static_cast<const char*>(buffer);
  for (size_t at = 0; at < static_cast<size_t>(count);) {
    // With a chunk size of 8, calls of 5 and 7 bytes give one record of 8 and leave 4 waiting: the
    // second call first fills the missing 3.
    const size_t taken = std::min(chunk_size_ - chunk_.size(), static_cast<size_t>(count) - at);
    chunk_.append(bytes + at, taken);
    at += taken;
    if (chunk_.size() == chunk_size_) PutSendBuffer();
  }
}

void TBlockWriter::Execute() {
  RefuseWhileBusy("Execute");
  if (!connection_) throw Exception(std::string(kClassName) + ".Execute: not initialized");
  if (!chunk_.empty()) PutSendBuffer();
  actor_->Execute();
}

void TBlockWriter::PutSendBuffer() {
  const uint32_t word_size = CheckedWordSize(*connection_, kClassName);
  // Whole words are required per record, not per PutData call: with 2-byte words, two calls of 3
  // bytes pass when they share a record.
  if (chunk_.size() % word_size != 0) {
    throw Exception(std::string(kClassName) + ".PutSendBuffer: data word size error");
  }
  Pattern().Put(*actor_, address_, chunk_);
  address_ +=
      static_cast<uint32_t>(chunk_.size()) / word_size * connection_->GetAddressUnitsPerWord();
  chunk_.clear();
}

void TBlockWriter::RefuseWhileBusy(const char* operation) const {
  if (IsBusy()) throw Exception(std::string(kClassName) + "." + operation + ": actor is busy");
}

const TSetBlockPattern& TBlockWriter::Pattern() const {
  return connection_->Patterns().Get<TSetBlockPattern>(code_);
}

void TBlockWriter::Done() {
  result_ = FirstFailedResult(*actor_);
  if (OnDone) OnDone(*this);
}

}  // namespace tav
