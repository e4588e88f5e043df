// The edition command-table protocol of the configurator service: custom command 148, its
// upload, download and save. Every answer is checked before use; a device error or a broken
// answer ends the transfer and is told, with the drive and what of the table it concerned, while
// an entry whose image could be no entry is skipped.
#include <algorithm>
#include <exception>
#include <utility>

#include "comm/client/vesk_connection.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/server/vesk_result.h"
#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
constexpr char kUploadFailed[] = "Command table upload failed! ";
constexpr char kDownloadFailed[] = "Command table modification failed! ";

std::string Word(size_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

bool Uploading(TZebConfiguratorService::TWorkerState state) {
  return state >= TZebConfiguratorService::wsUploadVersion &&
         state <= TZebConfiguratorService::wsUploadChunk;
}

bool Downloading(TZebConfiguratorService::TWorkerState state) {
  return state >= TZebConfiguratorService::wsDownloadVersion &&
         state <= TZebConfiguratorService::wsDownloadChunk;
}
}  // namespace

size_t TZebConfiguratorService::ChunkSize() const {
  const size_t buffer = connection_->GetMaxBufferSize();
  if (buffer < 3) throw Exception(Format("buffer of %d bytes", static_cast<int>(buffer)));
  return buffer - 2;
}

void TZebConfiguratorService::SendTable(const std::string& data) {
  request_out_ = true;
  actor_->Clear();
  command_->Put(*actor_, data);
  actor_->Execute();
}

void TZebConfiguratorService::RequestDone() {
  request_out_ = false;
  try {
    actor_->Reset();
    const uint8_t result = actor_->GetResult();
    if (result >= 0x80) throw Exception(GetDeviceErrorText(result));
    TableAnswer(result, command_->GetResponse(*actor_));
  } catch (const std::exception& e) {
    TransferFailed(e.what());
  }
  signal_.SetSignal(true);
}

void TZebConfiguratorService::TableAnswer(uint8_t result, const std::string& answer) {
  switch (state_) {
    case wsUploadVersion:
    case wsDownloadVersion: {
      if (answer.empty() || static_cast<uint8_t>(answer[0]) != kServiceVersion) {
        TransferRefused(std::string(state_ == wsUploadVersion ? kUploadFailed : kDownloadFailed) +
                        "Unknown service version!");
        return;
      }
      if (state_ == wsUploadVersion) {
        state_ = wsUploadBitmap;
        SendTable(std::string(1, static_cast<char>(trBitmap)));
        return;
      }
      work_list_.clear();
      unsent_.clear();
      for (const auto& entry : entries_) {
        if (entry->Modified()) work_list_.push_back(entry.get());
      }
      NextDownload();
      return;
    }
    case wsUploadBitmap:
      work_list_.clear();
      drive_images_.clear();
      for (const auto& entry : entries_) {
        const bool unsent = unsent_.contains(entry.get());
        if (!unsent) entry->Clear();
        const size_t number = entry->Number();
        // A bit the answer lacks means the entry is absent.
        if (number / 8 < answer.size() && !((static_cast<uint8_t>(answer[number / 8]) >> (number % 8)) & 1)) {
          work_list_.push_back(entry.get());
        } else if (unsent) {
          drive_images_[entry.get()] = "";
        }
      }
      NextUpload();
      return;
    case wsUploadSize: {
      if (answer.size() < 2) throw Exception("no entry size");
      bytes_to_come_ = static_cast<uint8_t>(answer[0]) | static_cast<uint8_t>(answer[1]) << 8;
      image_.clear();
      if (bytes_to_come_ > TZebTableEntry::kMaxImageSize) {
        // No entry is that large: this one stays empty here, its image untouched on the drive
        // unless the user defines the entry anew, and the others still come.
        DebugError(Format("%s: entry %d of the command table skipped: an image of %d bytes is no "
                          "entry",
                          Name(), work_list_.front()->Number(), static_cast<int>(bytes_to_come_)));
        work_list_.erase(work_list_.begin());
        NextUpload();
        return;
      }
      if (bytes_to_come_ == 0) {
        TakeImage();
        return;
      }
      state_ = wsUploadChunk;
      [[fallthrough]];
    }
    case wsUploadChunk:
      break;
    case wsDownloadNext:
      work_list_.erase(work_list_.begin());
      NextDownload();
      return;
    case wsDownloadChunk: {
      TZebTableEntry& entry = *work_list_.front();
      const size_t size = std::min(image_.size() - image_sent_, ChunkSize());
      std::string data{static_cast<char>(trWriteChunk), static_cast<char>(entry.Number())};
      data += image_.substr(image_sent_, size);
      image_sent_ += size;
      if (image_sent_ == image_.size()) state_ = wsDownloadNext;
      SendTable(data);
      return;
    }
    case wsSaveToFlash:
      EndSave("");
      state_ = wsTableDone;
      return;
    default:
      return;
  }
  // A chunk: the first request after the size, or the answer to one.
  TZebTableEntry& entry = *work_list_.front();
  if (last_chunk_asked_ != 0) {
    if (answer.size() > last_chunk_asked_) throw Exception("more bytes than asked");
    if (result == kMoreData && answer.empty()) throw Exception("an empty chunk");
    image_ += answer;
    bytes_to_come_ -= answer.size();
    if (result != kMoreData) {
      last_chunk_asked_ = 0;
      TakeImage();
      return;
    }
    if (bytes_to_come_ == 0) throw Exception("an image past its size");
  }
  last_chunk_asked_ = std::min(bytes_to_come_, ChunkSize());
  SendTable(std::string{static_cast<char>(trReadChunk), static_cast<char>(entry.Number())} +
            Word(last_chunk_asked_));
}

void TZebConfiguratorService::NextUpload() {
  if (work_list_.empty()) {
    EndUpload();
    return;
  }
  state_ = wsUploadSize;
  last_chunk_asked_ = 0;
  SendTable({static_cast<char>(trSize), static_cast<char>(work_list_.front()->Number())});
}

void TZebConfiguratorService::TakeImage() {
  TZebTableEntry& entry = *work_list_.front();
  if (unsent_.contains(&entry)) {
    drive_images_[&entry] = image_;
  } else {
    entry.LoadFromImage(image_);
  }
  work_list_.erase(work_list_.begin());
  NextUpload();
}

void TZebConfiguratorService::EndUpload() {
  table_uploaded_ = true;
  table_read_ = true;
  change_bits_ |= zcTableRead;
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  state_ = wsTableDone;
}

void TZebConfiguratorService::NextDownload() {
  if (work_list_.empty()) {
    state_ = wsTableDone;
    return;
  }
  TZebTableEntry& entry = *work_list_.front();
  const char number = static_cast<char>(entry.Number());
  if (!entry.IsDefined()) {
    state_ = wsDownloadNext;
    SendTable({static_cast<char>(trDelete), number});
    return;
  }
  image_ = entry.SaveToImage();
  image_sent_ = 0;
  state_ = wsDownloadChunk;
  SendTable(std::string{static_cast<char>(trBeginWrite), number} + Word(image_.size()));
}

void TZebConfiguratorService::TransferRefused(const std::string& text) {
  Tell(text);
  SetServiceStatus(ssError);
  work_list_.clear();
  state_ = wsIdle;
  EndUpdate(zcEntries);
}

void TZebConfiguratorService::TransferFailed(const std::string& what) {
  DebugError(Format("%s: the command table transfer ended: %s", Name(), what));
  const TWorkerState state = std::exchange(state_, wsIdle);
  const std::string drive = Device().DescriptiveName();
  if (Uploading(state)) {
    // The start must not wait for good: the table is unknown, as for another version. Read
    // again after the drive's return, it stays marked as not read.
    Tell(Format("The command table of %s could not be read: %s", drive, what));
    if (GetServiceStatus() == ssStarting) SetServiceStatus(ssError);
  } else if (Downloading(state)) {
    // Entries not yet written stay marked for the next download; before the version's answer
    // the work list is not made yet: every entry changed is among them.
    if (state == wsDownloadVersion) {
      for (const auto& entry : entries_) {
        if (entry->Modified()) work_list_.push_back(entry.get());
      }
    }
    Tell(work_list_.empty()
             ? Format("The command table could not be written to %s: %s", drive, what)
             : Format("Entry %d of the command table could not be written to %s: %s",
                      static_cast<int>(work_list_.front()->Number()), drive, what));
    for (const TZebTableEntry* entry : work_list_) unsent_.insert(entry);
  } else if (state == wsSaveToFlash) {
    EndSave(what);
  }
  work_list_.clear();
  last_chunk_asked_ = 0;
  EndUpdate(zcEntries);
}

void TZebConfiguratorService::Tell(const std::string& text) const {
  if (Report) {
    Report(text);
  } else {
    AskMessageDlg(text, mtError, mbOK);
  }
}

}  // namespace tav
