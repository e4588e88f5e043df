// The work task of the edition table service: one request of custom command 140 at a time; the
// answer picks the next state and wakes the task.
#include <exception>

#include "edition/service/zeb_service.h"
#include "edition/service/zeb_srv_collection.h"
#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/debug/debug_manager.h"

namespace tav {

namespace {
// Length of the gap between two status polls, and of the wait when nothing is pending but polling
// is not allowed.
constexpr int32_t kPollPauseMs = 50;
constexpr int32_t kStoppedPollMs = 250;
constexpr uint32_t kJogSpeed = 25000;
constexpr uint32_t kJogAcceleration = 50000;

std::string SubCommand(uint8_t code) { return std::string(1, static_cast<char>(code)); }

// The bits in the order the idle task serves them, with their states.
struct TPendingOrder {
  uint16_t bit;
  TZebRequestState state;
};
// The row order is the priority: with bits 0x0022 pending, the jog goes first and the entry write
// waits for a later idle step.
constexpr TPendingOrder kPendingOrder[] = {
    {zpStop, zsStop},
    {zpJog, zsJog},
    {zpStartCommand, zsStartCommand},
    {zpWriteEntry, zsWriteEntry},
    {zpWriteHeader, zsWriteHeader},
    {zpControlWord, zsWriteControlWord},
    {zpWriteSequence, zsWriteSequence},
    {zpMotorData, zsReadMotorData},
    {zpWriteGains, zsWriteGains},
    {zpReadTable, zsReadHeader},
};
}  // namespace

void TZebService::WorkTaskStep() {
  // Cleared before anything else, so that a signal set during this step still ends the wait chosen
  // below.
  signal_.SetSignal(false);
  if (Stopped || (GetServiceStatus() != ssStarting && GetServiceStatus() != ssStarted)) {
    task_.WaitFor(signal_, KxInfinite);
    return;
  }
  if (actor_->IsBusy()) {  // the answer wakes the task
    task_.WaitFor(signal_, KxInfinite);
    return;
  }
  WatchLink();
  if (!FirmwareRunning()) {
    // A move asked for while the firmware was stopped must not start once it runs again.
    pending_ &= static_cast<uint16_t>(~(zpJog | zpStartCommand));
    // A stop is served even now because it sends nothing to the drive.
    if (request_state_ == zsStop || (pending_ & zpStop) != 0) {
      request_state_ = zsStop;
      ServePending();
    } else if (request_state_ == zsPause || request_state_ == zsIdle) {
      request_state_ = zsIdle;
      task_.WaitFor(signal_, kStoppedPollMs);
    } else {
      // A request sequence cut short here is given up; the signal runs the next step at once,
      // which turns the pause into idle and starts the slow wait.
      request_state_ = zsPause;
      signal_.SetSignal(true);
      task_.WaitFor(signal_, KxInfinite);
    }
    return;
  }
  switch (request_state_) {
    case zsIdle:
      ServePending();
      break;
    case zsPause:
      // Idle is set before the wait, so the step after it looks at the pending requests before
      // polling again.
      request_state_ = zsIdle;
      task_.WaitFor(signal_, kPollPauseMs);
      break;
    default:
      SendState();
      break;
  }
}

// Idle: the first pending request goes out at once; without any the status is polled.
void TZebService::ServePending() {
  if (request_state_ != zsStop) {
    for (const TPendingOrder& order : kPendingOrder) {
      if ((pending_ & order.bit) == 0) continue;
      // Only the served bit is cleared; the others keep their place for the next idle step.
      pending_ &= static_cast<uint16_t>(~order.bit);
      request_state_ = order.state;
      if (order.bit == zpReadTable) {
        reading_again_ = true;
        entry_index_ = 0;
        drive_records_.clear();
      }
      break;
    }
  }
  if (request_state_ == zsStop) {
    pending_ &= static_cast<uint16_t>(~zpStop);
    request_state_ = zsIdle;
    // Stopped changes inside a provider update, and later steps then only wait for the signal.
    provider_.BeginUpdate();
    Stopped = true;
    provider_.EndOfUpdate();
    return;
  }
  if (request_state_ == zsIdle) {
    // No status poll goes out during the start or while Hold is set, yet pending requests have
    // already been served above.
    if (GetServiceStatus() != ssStarted || Hold) {
      task_.WaitFor(signal_, kPollPauseMs);
      return;
    }
    request_state_ = zsReadStatus;
  }
  SendState();
}

void TZebService::SendState() {
  // Set before sending; RequestDone raises the signal once the answer has chosen the next state.
  task_.WaitFor(signal_, KxInfinite);
  switch (request_state_) {
    case zsReadHeader:
      SendRequest(SubCommand(0x01));
      break;
    case zsReadEntry:
      SendRequest(SubCommand(0x02) + IntToBytes2LE(static_cast<uint32_t>(entry_index_)));
      break;
    case zsWriteHeader:
    case zsWriteGains:
      // Both states send the same header image; they differ in the answer, after which a gains
      // write goes on to read the motor data.
      SendRequest(table_->SaveToImage());
      break;
    case zsStartCommand:
      // Stays set until a status answer reports the drive in position.
      CommandPending = true;
      SendRequest(SubCommand(0x20) + IntToBytes2LE(static_cast<uint32_t>(start_cmd_no_)));
      break;
    case zsWriteEntry: {
      if (entry_writes_.empty()) {
        request_state_ = zsIdle;
        signal_.SetSignal(true);
        return;
      }
      // The map is sorted, so the lowest number goes first. With 3 and 7 waiting, 3 is sent and
      // the bit is set again for 7, which lets a stop, jog or start go in between.
      const auto first = entry_writes_.begin();
      const std::string image = EncodeZebTableEntry(*first->second, first->first);
      // Kept because the map loses the record before the answer tells whether this number was
      // delivered.
      entry_in_flight_ = first->first;
      entry_writes_.erase(first);
      if (!entry_writes_.empty()) pending_ |= zpWriteEntry;
      BeginBracket();
      SendRequest(image);
      break;
    }
    case zsJog:
      SendRequest(SubCommand(0x22) + IntToBytes4LE(static_cast<uint32_t>(jog_distance_)) +
                  IntToBytes4LE(kJogSpeed) + IntToBytes4LE(kJogAcceleration) +
                  IntToBytes4LE(kJogAcceleration));
      break;
    case zsReadStatus:
      BeginBracket();
      SendRequest(SubCommand(0x03));
      break;
    case zsReadMotorData:
      SendRequest(SubCommand(0x06));
      break;
    case zsReadControlWord:
      // Only a repeated table read needs the bracket; TakeControlWord closes it after flagging the
      // reload.
      if (Hold || reading_again_) BeginBracket();
      SendRequest(SubCommand(0x04));
      break;
    case zsWriteControlWord:
      BeginBracket();
      SendRequest(SubCommand(0x14) + IntToBytes2LE(ControlWord));
      break;
    case zsWriteSequence: {
      std::string request = SubCommand(0x15);
      // Two bytes for each of the 33 slots, so the request is 67 bytes with its sub-command.
      for (int32_t slot : sequence_slots_) request += IntToBytes2LE(static_cast<uint32_t>(slot));
      BeginBracket();
      SendRequest(request);
      break;
    }
    default:
      request_state_ = zsIdle;
      signal_.SetSignal(true);
      break;
  }
}

void TZebService::SendRequest(const std::string& data) {
  actor_->Clear();
  // Set before Execute so the handler is in place when the answer comes.
  actor_->OnDone = [this](TVeskActor& actor) { RequestDone(actor); };
  commands_->Command().Put(*actor_, data);
  actor_->Execute();
}

void TZebService::BeginBracket() {
  provider_.BeginUpdate();
  bracket_open_ = true;
}

void TZebService::EndBracket() {
  // Answer paths may call this whether or not their request opened a bracket.
  if (!bracket_open_) return;
  // Cleared first, so a call made during the clients' update cannot end the bracket twice.
  bracket_open_ = false;
  provider_.EndOfUpdate();
}

}  // namespace tav
