#include "tools/loader/block_loader_plugin.h"

#include <algorithm>
#include <utility>

#include "comm/server/vesk_result.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TBlockLoaderPlugin::TBlockLoaderPlugin(uint32_t word_size, uint32_t address_units_per_word,
                                       std::string drive)
    : word_size_(word_size),
      address_units_per_word_(address_units_per_word),
      drive_(std::move(drive)) {
  if (word_size == 0 || address_units_per_word == 0) {
    throw Exception("TBlockLoaderPlugin: word size error");
  }
}

void TBlockLoaderPlugin::Open(TCallback callback) {
  TLoaderPlugin::Open(std::move(callback));
  close_after_record_ = false;
}

void TBlockLoaderPlugin::PutData(uint32_t address, void* data, uint32_t length, bool last) {
  TLoaderPlugin::PutData(address, data, length, last);
  if (address != address_ && block_count_ > 0) SendBlock();
  address_ = address;
  pending_ = static_cast<uint8_t*>(data);
  pending_count_ = length;
  close_after_record_ = last;
  if (!IsBusy()) {
    Fill();
    if (BlockDue()) SendBlock();
  }
  Callback();
}

void TBlockLoaderPlugin::Close(bool abort) {
  TLoaderPlugin::Close(abort);
  pending_ = nullptr;
  pending_count_ = 0;
  if (block_count_ > 0) {
    if (abort) {
      block_count_ = 0;
    } else {
      SendBlock();
    }
  }
  Callback();
}

void TBlockLoaderPlugin::DropInput() {
  pending_ = nullptr;
  pending_count_ = 0;
  close_after_record_ = true;
}

void TBlockLoaderPlugin::BlockDone(uint8_t result) {
  SetBusy(false);
  if (result != 0) {
    // "The flash of Drive on COM1 could not be written at 090400h: Vesk error: 5"
    Fail(Format("The %s of %s could not be %s at %.6Xh: %s", Memory(), drive_,
                IsReader() ? "read" : "written", block_address_, GetDeviceErrorText(result)));
    Close(true);
    return;
  }
  Fill();
  if (BlockDue()) {
    SendBlock();
  } else if (close_after_record_ && IsOpen()) {
    Close(true);  // the record is sent to its end: nothing is pending
  } else {
    Callback();
  }
}

void TBlockLoaderPlugin::Fill() {
  const uint32_t count = std::min(pending_count_, kBlockSize - block_count_);
  if (count == 0) return;
  if (block_count_ == 0) {
    block_address_ = address_;
    BeginBlock(address_);
  }
  AddData(pending_, count);
  block_count_ += count;
  pending_ += count;
  pending_count_ -= count;
  address_ += count / word_size_ * address_units_per_word_;
}

// A full block goes at once; a partial one when its record is all in it and the record ends the
// block: the last record, the rest of a record that filled a block, or any record read.
bool TBlockLoaderPlugin::BlockDue() const {
  if (block_count_ == kBlockSize) return true;
  return block_count_ > 0 && pending_count_ == 0 && (close_after_record_ || IsReader());
}

void TBlockLoaderPlugin::SendBlock() {
  if (block_count_ == kBlockSize) close_after_record_ = true;
  block_count_ = 0;
  SetBusy(true);
  EndBlock();
}

}  // namespace tav
