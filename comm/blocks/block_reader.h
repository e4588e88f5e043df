#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "comm/client/pooled_actor.h"

namespace tav {

class TGetBlockPattern;
class TVeskConnection;

// Reads a block of drive RAM far larger than one telegram: Put splits it into as many block reads
// as the drive's buffer allows, Execute sends them in one request, and once OnDone has been
// called ReadBytes and ReadString hand out the bytes in order, again from the start after Reset.
// Drive and server errors do not raise: Result is the first record's result that is not 0. Every
// operation but the reads refuses while the request is in flight. GUI thread only.
class TBlockReader {
 public:
  using TDoneEvent = std::function<void(TBlockReader& reader)>;

  TBlockReader() : TBlockReader(0x30, "Block Reader Actor") {}
  virtual ~TBlockReader() = default;
  TBlockReader(const TBlockReader&) = delete;
  TBlockReader& operator=(const TBlockReader&) = delete;

  void Clear();
  // Size must be whole data words of the connection, which must be online.
  void Put(const TVeskConnection& connection, uint32_t address, uint32_t size);
  void Execute();
  void Reset();  // the data read are handed out again from the start
  // Copies up to count bytes of the data not yet handed out; gives the number copied, fewer when
  // the data end first.
  int32_t ReadBytes(void* buffer, int32_t count);
  std::string ReadString(int32_t count);
  bool IsBusy() const { return actor_->IsBusy(); }

  uint8_t Result() const { return result_; }
  uint32_t Size() const { return size_; }

  TDoneEvent OnDone;

 protected:
  // A reader of the block read command code.
  TBlockReader(uint8_t code, const std::string& actor_name);

 private:
  void RefuseWhileBusy(const char* operation) const;
  std::string ClassName() const;
  const TGetBlockPattern& Pattern(const TVeskConnection& connection) const;
  void Done();

  const uint8_t code_;
  TPooledActor actor_;
  const TVeskConnection* connection_ = nullptr;
  uint8_t result_ = 0;
  uint32_t size_ = 0;
  std::string chunk_;  // the data of the current record not yet handed out
};

// Reads a block of drive flash (36) as TBlockReader reads RAM.
class TFlashBlockReader : public TBlockReader {
 public:
  TFlashBlockReader() : TBlockReader(0x36, "Flash Block Reader Actor") {}
};

}  // namespace tav
