// The answers of the edition table service's requests.
#include <exception>
#include <map>
#include <utility>

#include "comm/patterns/commands/custom_pattern.h"
#include "comm/server/vesk_result.h"
#include "device/devices/device.h"
#include "edition/service/zeb_service.h"
#include "edition/service/zeb_srv_collection.h"
#include "edition/service/zeb_status_block.h"
#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kBusyRetry = 0xEC;
constexpr char kMotorData[] = "TZebService motor data";
constexpr char kControlWord[] = "TZebService control word";

// A failed status poll pauses as a good one does: polled again at once, a drive that refuses
// it would be asked as fast as the line goes.
TZebRequestState AfterFailure(TZebRequestState state) {
  return state == zsReadStatus ? zsPause : zsIdle;
}
}  // namespace

void TZebService::RequestDone(TVeskActor& actor) {
  const uint8_t result = actor.GetResult();
  try {
    if (result != 0) {
      RequestFailed(result);
    } else {
      retries_ = 0;
      TakeDone(commands_->Command().GetResponse(actor));
    }
  } catch (const std::exception& e) {
    DebugError(Format("TZebService: %s", e.what()));
    if (Reloading()) ReloadFailed(e.what());
    EndBracket();
    // An answer that the start cannot use ends the start read with the table as read so far.
    if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
    request_state_ = AfterFailure(request_state_);
  }
  signal_.SetSignal(true);
}

void TZebService::TakeDone(const std::string& answer) {
  switch (request_state_) {
    case zsReadHeader:
      TakeHeader(answer);
      break;
    case zsReadEntry:
      TakeEntry(answer);
      break;
    case zsReadStatus:
      if (!Hold && answer.size() >= TZebStatusBlock::kSize) TakeStatus(answer);
      EndBracket();
      request_state_ = zsPause;
      break;
    case zsWriteGains:
      request_state_ = zsReadMotorData;
      break;
    case zsReadMotorData:
      TakeMotorData(answer);
      if (connection_) listener_.Attach(*connection_);
      request_state_ = zsReadControlWord;
      break;
    case zsReadControlWord:
      TakeControlWord(answer);
      break;
    case zsWriteControlWord:
      request_state_ = zsIdle;
      UpdateFlags |= zuControlWord;
      EndBracket();
      break;
    default:  // the writes, a start and a jog
      if (request_state_ == zsWriteEntry) undelivered_.erase(entry_in_flight_);
      EndBracket();
      request_state_ = zsIdle;
      break;
  }
}

bool TZebService::KeepsUsersEntry(int32_t number) const {
  return undelivered_.contains(number) || entry_writes_.contains(number);
}

// The entries that never reached the drive, or wait to go to it, keep the user's records in
// their rows.
void TZebService::TakeHeader(const std::string& answer) {
  std::map<int32_t, TRef<TSLRecord>> kept;
  for (int32_t number = 1; number <= table_->GetCommandCount(); ++number) {
    if (KeepsUsersEntry(number)) {
      kept.emplace(number, TRef<TSLRecord>(&table_->GetCommand(number - 1)));
    }
  }
  table_->LoadFromImage(answer);
  const int32_t count = table_->GetCommandCount();
  for (const auto& [number, record] : kept) {
    if (number <= count) table_->SetCommand(number - 1, record);
  }
  std::erase_if(undelivered_, [count](int32_t number) { return number > count; });
  entry_index_ = 1;
  request_state_ = zsReadEntry;
  if (count == 0) EntriesRead();
}

void TZebService::TakeEntry(const std::string& answer) {
  TRef<TSLRecord> entry = DecodeZebTableEntry(answer);
  if (KeepsUsersEntry(entry_index_)) {
    drive_records_[entry_index_] = entry;
  } else {
    table_->SetCommand(entry_index_ - 1, entry);
  }
  ++entry_index_;
  if (entry_index_ > table_->GetCommandCount()) EntriesRead();
}

void TZebService::EntriesRead() {
  table_read_ = true;
  request_state_ = zsReadMotorData;
}

void TZebService::TakeStatus(const std::string& answer) {
  const TZebStatusBlock status = TZebStatusBlock::Decode(answer);
  ControllerState = status.ControllerState;
  TargetPos = status.TargetPos;
  DemandPos = status.DemandPos;
  ActualPos = status.ActualPos;
  PrevCmd = ActualCmd;
  ActualCmd = status.ActualCmd;
  StatusFlags = status.StatusFlags;
  IOState = status.IOState;
  InfoCode = status.InfoCode;
  CycleTime = status.CycleTime;
  ExtFlags = status.ExtFlags;
  if (InPosition()) {
    CommandPending = false;
    if (OnInPosition) OnInPosition();
  }
  UpdateFlags |= zuStatus;
}

void TZebService::TakeMotorData(const std::string& answer) {
  size_t at = 0;
  const auto force_const = static_cast<uint16_t>(ReadIntLE(answer, at, 2, kMotorData));
  const auto phase_res = static_cast<uint16_t>(ReadIntLE(answer, at, 2, kMotorData));
  MaxCurrent = static_cast<uint16_t>(ReadIntLE(answer, at, 2, kMotorData));
  ForceConst = force_const;
  PhaseRes = phase_res;
}

void TZebService::TakeControlWord(const std::string& answer) {
  size_t at = 0;
  ControlWord = static_cast<uint16_t>(ReadIntLE(answer, at, 2, kControlWord));
  request_state_ = zsIdle;
  SetServiceStatus(ssStarted);
  if (Hold || std::exchange(reading_again_, false)) {
    UpdateFlags |= zuTableReloaded;
    EndBracket();
  }
}

void TZebService::RequestFailed(uint8_t result) {
  // What did not reach the drive is known by the update the bracket's end runs.
  if (request_state_ == zsWriteEntry) undelivered_.insert(entry_in_flight_);
  if (request_state_ == zsWriteControlWord) UpdateFlags |= zuWriteFailed;
  EndBracket();
  DebugInfo(Format("VeskError: $%02X", result));
  const bool retry = result == kBusyRetry &&
                     (request_state_ == zsWriteGains || request_state_ == zsReadMotorData) &&
                     retries_ < kMaxRetries;
  if (retry) {
    ++retries_;
    return;
  }
  retries_ = 0;
  if (Reloading()) ReloadFailed(GetDeviceErrorText(result));
  switch (request_state_) {
    case zsWriteHeader:
    case zsWriteGains:
    case zsWriteEntry:
    case zsWriteSequence: {
      // The drive did not take a change: the user must know that the table differs.
      const std::string text = WriteFailureText(result);
      if (Report) {
        Report(text);
      } else {
        PostShowMessage(text);
      }
      break;
    }
    default:
      break;
  }
  // A failed read of the start ends the start with what was read: the table so far, the motor
  // data and the control word as they were.
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  request_state_ = AfterFailure(request_state_);
}

std::string TZebService::WriteFailureText(uint8_t result) const {
  std::string what;
  switch (request_state_) {
    case zsWriteHeader:
      what = "The settings of the position table";
      break;
    case zsWriteGains:
      what = "The controller gains";
      break;
    case zsWriteEntry:
      what = Format("Command %d of the position table", entry_in_flight_);
      break;
    default:
      what = "The sequence";
      break;
  }
  return Format("%s could not be written to %s: %s", what, Device().DescriptiveName(),
                GetDeviceErrorText(result));
}

}  // namespace tav
