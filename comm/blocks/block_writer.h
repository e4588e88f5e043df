#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "comm/client/pooled_actor.h"

namespace tav {

class TSetBlockPattern;
class TVeskConnection;

// Writes a block of drive memory far larger than one telegram: RAM (31), flash (32) or the
// enciphered flash area (37). The data handed over after Put or PutEnc are cut into records of as
// many bytes as the drive's buffer allows, each at the address after the one before; Execute
// sends the last, partial one with them in one request. Drive and server errors do not raise:
// Result is the first record's result that is not 0. Every operation refuses while the request
// is in flight. GUI thread only.
class TBlockWriter {
 public:
  using TDoneEvent = std::function<void(TBlockWriter& writer)>;

  TBlockWriter();
  TBlockWriter(const TBlockWriter&) = delete;
  TBlockWriter& operator=(const TBlockWriter&) = delete;

  void Clear();
  // Writes RAM or flash from address on; the connection must be online.
  void Put(const TVeskConnection& connection, uint32_t address, bool flash);
  // Writes the enciphered flash area from address on.
  void PutEnc(const TVeskConnection& connection, uint32_t address);
  void PutData(const void* buffer, int32_t count);
  void PutString(const std::string& text) {
    PutData(text.data(), static_cast<int32_t>(text.size()));
  }
  // A record's size must be whole data words.
  void Execute();
  bool IsBusy() const { return actor_->IsBusy(); }

  uint8_t Result() const { return result_; }
  uint32_t Total() const { return total_; }  // bytes handed over since the last Clear

  TDoneEvent OnDone;

 private:
  void Begin(const TVeskConnection& connection, uint32_t address, uint8_t code, bool enciphered);
  void PutSendBuffer();  // the chunk becomes a record
  void RefuseWhileBusy(const char* operation) const;
  const TSetBlockPattern& Pattern() const;
  void Done();

  TPooledActor actor_{"Block Writer Actor"};
  const TVeskConnection* connection_ = nullptr;
  uint8_t code_ = 0;  // of the block write
  uint8_t result_ = 0;
  uint32_t total_ = 0;
  std::string chunk_;     // data collected for the next record
  uint32_t address_ = 0;  // where the next record writes
  size_t chunk_size_ = 0;
};

}  // namespace tav
