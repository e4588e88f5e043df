#pragma once

#include <cstdint>

#include "tools/loader/loader_plugin.h"

namespace tav {

// A plug-in that moves records in blocks of up to 512 bytes. Records at contiguous addresses are
// packed into one block; a record at another address first sends the block in hand. The record
// that fills a block, or one handed over as the last, is sent to its end and the plug-in then
// closes itself, so the service opens it again at the next record. A read plug-in sends each
// record's bytes in blocks of their own, so that every record's buffer is filled before the
// service calls its client again.
class TBlockLoaderPlugin : public TLoaderPlugin {
 public:
  static constexpr uint32_t kBlockSize = 512;

  void Open(TCallback callback) override;
  void PutData(uint32_t address, void* data, uint32_t length, bool last) override;
  void Close(bool abort) override;
  void DropInput() override;

 protected:
  // Word size in bytes and address units per word of the drive.
  TBlockLoaderPlugin(uint32_t word_size, uint32_t address_units_per_word);

  virtual bool IsReader() const { return false; }
  virtual void BeginBlock(uint32_t address) = 0;
  virtual void AddData(void* data, uint32_t count) = 0;
  virtual void EndBlock() = 0;  // sends the block; BlockDone reports its end
  // Result 0 or the transfer's error.
  void BlockDone(uint8_t result);

 private:
  void Fill();
  bool BlockDue() const;
  void SendBlock();

  const uint32_t word_size_;
  const uint32_t address_units_per_word_;
  uint32_t address_ = 0;  // where the pending bytes go
  uint8_t* pending_ = nullptr;
  uint32_t pending_count_ = 0;
  uint32_t block_count_ = 0;
  bool close_after_record_ = false;
};

}  // namespace tav
