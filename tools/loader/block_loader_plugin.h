#pragma once

#include <cstdint>
#include <string>

#include "tools/loader/loader_plugin.h"

namespace tav {

// A plug-in that moves records in blocks of up to 512 bytes. Records at contiguous addresses are
// packed into one block; a record at another address first sends the block in hand. The record
// that fills a block, or one handed over as the last, is sent to its end and the plug-in then
// closes itself, so the service opens it again at the next record. A read plug-in sends each
// record's bytes in blocks of their own, so that every record's buffer is filled before the
// service calls its client again. A block that fails names the memory, the drive and the block's
// address, and the drive's error text.
class TBlockLoaderPlugin : public TLoaderPlugin {
 public:
  static constexpr uint32_t kBlockSize = 512;

  void Open(TCallback callback) override;
  void PutData(uint32_t address, void* data, uint32_t length, bool last) override;
  void Close(bool abort) override;
  void DropInput() override;

 protected:
  // Word size in bytes and address units per word of the drive, and the drive as failures name
  // it ("Drive on COM1").
  TBlockLoaderPlugin(uint32_t word_size, uint32_t address_units_per_word, std::string drive);

  virtual bool IsReader() const { return false; }
  // The drive's memory that the blocks go to or come from: "flash", "memory".
  virtual const char* Memory() const { return "memory"; }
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
  const std::string drive_;
  uint32_t block_address_ = 0;  // of the block on its way
  uint32_t address_ = 0;  // where the pending bytes go
  uint8_t* pending_ = nullptr;
  uint32_t pending_count_ = 0;
  uint32_t block_count_ = 0;
  bool close_after_record_ = false;
};

}  // namespace tav
