/*
 * Runs drive commands one at a time through a single actor. Each operation asks Begin for the
 * pattern, puts its one record into the actor and hands an operation number to Send, together with
 * a function that fetches the answer where there is one. The actor's OnDone leads to Done, which
 * collects the answer and the result, frees the interface and then tells the caller. The field
 * pending_ ties these steps together: Begin refuses while it is not 0, Send sets it and Done
 * clears it.
 */
#include "comm/client/vesk_interface_implementation.h"

#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/commands/byte_action_pattern.h"
#include "comm/patterns/memory/copy_block_pattern.h"
#include "comm/patterns/commands/curve_pattern.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/commands/erase_mem_pattern.h"
#include "comm/patterns/memory/get_first_empty_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/commands/instance_pattern.h"
#include "comm/patterns/identity/login_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "runtime/exception.h"

namespace tav {

namespace {
// The operations' numbers while pending.
enum TOperation : uint8_t {
  // The numbers must not be 0, which pending_ uses for no operation in flight; 24 is not assigned.
  opReadMemory = 1,
  opWriteMemory = 2,
  opWriteFlash = 3,
  opStartProgram = 4,
  opStopProgram = 5,
  opEraseFlash = 6,
  opEraseFlashAll = 7,
  opResetDevice = 8,
  opRebootDevice = 9,
  opLoginDevice = 10,
  opDeviceLogout = 11,
  opClearInstancePar = 12,
  opClearInstanceAll = 13,
  opSetInstanceDefPar = 14,
  opCopyRamToFlash = 15,
  opGetFirstEmptyAddr = 16,
  opUpdateUPIDList = 17,
  opSetParWithUPID = 18,
  opGetParWithUPID = 19,
  opSetBlockUPID = 20,
  opGetBlockUPID = 21,
  opGetInstanceTreeName = 22,
  opEraseMemory = 23,
  opCurveSaveRamToFlash = 25,
  opCTSaveRamToFlash = 26,
};
}  // namespace

TVeskInterfaceImplementation::TVeskInterfaceImplementation(const TVeskConnection& connection)
    : connection_(connection) {
  // The handler captures this, so the object must stay at its address while the actor can still
  // call it.
  actor_->OnDone = [this](TVeskActor&) { Done(); };
}

// Looks the pattern up by its class as well as by code and optional sub-code, since several
// operations share a code: 0x22 is a TSimplePattern for ResetDevice and a TByteActionPattern for
// RebootDevice. The refusals come before the actor is cleared, so a refused call leaves the
// pending record alone.
template <class TPattern, class... TSubCode>
const TPattern& TVeskInterfaceImplementation::Begin(const char* operation, uint8_t code,
                                                    TSubCode... sub_code) {
  const std::string name = std::string("VeskInterface.") + operation;
  if (pending_ != 0) throw Exception(name + ": interface not ready");
  const TVeskPatternSet& patterns = connection_.Patterns();
  const TPattern* pattern = patterns.Find<TPattern>(code, sub_code...);
  if (!pattern || !patterns.DriveHas<TPattern>(code, sub_code...))
    throw Exception(name + ": not supported by this drive");
  actor_->Clear();
  return *pattern;
}

// Execute goes first so that an exception from it leaves pending_ at 0 and the interface ready for
// another operation. This relies on OnDone arriving after Execute has returned, because Done needs
// store_ and resets pending_.
void TVeskInterfaceImplementation::Send(uint8_t number, std::function<void()> store) {
  actor_->Execute();
  pending_ = number;
  store_ = std::move(store);
}

// The order matters: store_ and GetResult read the actor's record, so both precede Clear, and
// pending_ is 0 again before OnDone, so the handler may start the next operation at once. store_
// runs whatever the result is, so a handler checks Result before it uses Value or AnswerText.
void TVeskInterfaceImplementation::Done() {
  if (store_) store_();
  Result = actor_->GetResult();
  pending_ = 0;
  store_ = nullptr;
  actor_->Clear();
  if (OnDone) OnDone(*this);
}

void TVeskInterfaceImplementation::ReadMemory(uint32_t address) {
  const auto& pattern = Begin<TGetWordPattern>("ReadMemory", 0x10);
  // Set only once Begin has accepted the call, so a refused one leaves the fields of the operation
  // before it.
  Address = address;
  pattern.Put(*actor_, address);
  // The lambda holds the pattern by reference until the reply is in, so the connection's pattern
  // set must outlive the operation.
  Send(opReadMemory, [this, &pattern] { Value = pattern.GetValue(*actor_); });
}

void TVeskInterfaceImplementation::WriteMemory(uint32_t address, uint32_t value) {
  const auto& pattern = Begin<TSetWordPattern>("WriteMemory", 0x11);
  Address = address;
  Value = value;
  pattern.Put(*actor_, address, value);
  Send(opWriteMemory);
}

void TVeskInterfaceImplementation::WriteFlash(uint32_t address, uint32_t value) {
  const auto& pattern = Begin<TSetWordPattern>("WriteFlash", 0x12);
  Address = address;
  Value = value;
  pattern.Put(*actor_, address, value);
  Send(opWriteFlash);
}

void TVeskInterfaceImplementation::StartProgram() {
  Begin<TSimplePattern>("StartProgram", 0x20).Put(*actor_);
  Send(opStartProgram);
}

void TVeskInterfaceImplementation::StopProgram() {
  Begin<TSimplePattern>("StopProgram", 0x21).Put(*actor_);
  Send(opStopProgram);
}

// Shares code 0x20 and operation number 4 with StartProgram, so PendingOperation cannot tell the
// two apart; only the pattern class differs, and its record takes the address. The Address field
// stays as it was.
void TVeskInterfaceImplementation::OldStartProgram(uint32_t address) {
  Begin<TAddrActionPattern>("OldStartProgram", 0x20).Put(*actor_, address);
  Send(opStartProgram);
}

void TVeskInterfaceImplementation::EraseFlash(uint32_t address) {
  const auto& pattern = Begin<TAddrActionPattern>("EraseFlash", 0x23);
  Address = address;
  pattern.Put(*actor_, address);
  Send(opEraseFlash);
}

void TVeskInterfaceImplementation::EraseFlashAll() {
  Begin<TSimplePattern>("EraseFlashAll", 0x27).Put(*actor_);
  Send(opEraseFlashAll);
}

void TVeskInterfaceImplementation::ResetDevice() {
  Begin<TSimplePattern>("ResetDevice", 0x22).Put(*actor_);
  Send(opResetDevice);
}

void TVeskInterfaceImplementation::RebootDevice(uint8_t mode) {
  Begin<TByteActionPattern>("RebootDevice", 0x22).Put(*actor_, mode);
  Send(opRebootDevice);
}

void TVeskInterfaceImplementation::LoginDevice(const std::string& text) {
  Begin<TLoginPattern>("LoginDevice", 0x01).Put(*actor_, text);
  Send(opLoginDevice);
}

void TVeskInterfaceImplementation::DeviceLogout() {
  Begin<TSimplePattern>("DeviceLogout", 0x02).Put(*actor_);
  Send(opDeviceLogout);
}

void TVeskInterfaceImplementation::CopyRamToFlash(uint32_t first_address, uint32_t second_address,
                                                  uint16_t length) {
  Begin<TCopyBlockPattern>("CopyRamToFlash", 0x33)
      .Put(*actor_, first_address, second_address, length);
  Send(opCopyRamToFlash);
}

void TVeskInterfaceImplementation::GetFirstEmptyAddr(uint32_t first_address,
                                                     uint32_t second_address) {
  const auto& pattern = Begin<TGetFirstEmptyPattern>("GetFirstEmptyAddr", 0x26);
  pattern.Put(*actor_, first_address, second_address);
  Send(opGetFirstEmptyAddr, [this, &pattern] { Value = pattern.GetAddress(*actor_); });
}

void TVeskInterfaceImplementation::SetParWithUPID(const std::string& data) {
  Begin<TCustomPattern>("SetParWithUPID", 0x89).Put(*actor_, data);
  Send(opSetParWithUPID);
}

void TVeskInterfaceImplementation::GetParWithUPID(const std::string& data) {
  const auto& pattern = Begin<TCustomPattern>("GetParWithUPID", 0x88);
  pattern.Put(*actor_, data);
  Send(opGetParWithUPID, [this, &pattern] { AnswerText = pattern.GetResponse(*actor_); });
}

void TVeskInterfaceImplementation::SetBlockUPID(const std::string& data) {
  Begin<TCustomPattern>("SetBlockUPID", 0x16).Put(*actor_, data);
  Send(opSetBlockUPID);
}

void TVeskInterfaceImplementation::GetBlockUPID(const std::string& data) {
  const auto& pattern = Begin<TCustomPattern>("GetBlockUPID", 0x15);
  pattern.Put(*actor_, data);
  Send(opGetBlockUPID, [this, &pattern] { AnswerText = pattern.GetResponse(*actor_); });
}

void TVeskInterfaceImplementation::ClearInstancePar(uint32_t argument) {
  Begin<TInstancePattern>("ClearInstancePar", 0x89, 0x06).Put(*actor_, argument);
  Send(opClearInstancePar);
}

void TVeskInterfaceImplementation::ClearInstanceAll(uint32_t argument) {
  Begin<TInstancePattern>("ClearInstanceAll", 0x89, 0x09).Put(*actor_, argument);
  Send(opClearInstanceAll);
}

void TVeskInterfaceImplementation::SetInstanceDefPar(uint32_t argument) {
  Begin<TInstancePattern>("SetInstanceDefPar", 0x89, 0x08).Put(*actor_, argument);
  Send(opSetInstanceDefPar);
}

void TVeskInterfaceImplementation::GetInstanceTreeName(uint32_t argument) {
  const auto& pattern = Begin<TInstancePattern>("GetInstanceTreeName", 0x88, 0x10);
  pattern.Put(*actor_, argument);
  Send(opGetInstanceTreeName, [this, &pattern] { AnswerText = pattern.GetText(*actor_); });
}

void TVeskInterfaceImplementation::UpdateUPIDList() {
  // This command goes through the instance pattern, whose Put takes an argument, so 0 is passed
  // for it.
  Begin<TInstancePattern>("UpdateUPIDList", 0x89, 0x07).Put(*actor_, 0);
  Send(opUpdateUPIDList);
}

void TVeskInterfaceImplementation::EraseMemory() {
  Begin<TEraseMemPattern>("EraseMemory", 0x89, 0x0A).Put(*actor_);
  Send(opEraseMemory);
}

// Uses the same pattern class as CTSaveRamToFlash; the two differ in both code and sub-code, 0x90
// with 0x0D here and 0x94 with 0x08 there.
void TVeskInterfaceImplementation::CurveSaveRamToFlash() {
  Begin<TCurvePattern>("CurveSaveRamToFlash", 0x90, 0x0D).Put(*actor_);
  Send(opCurveSaveRamToFlash);
}

void TVeskInterfaceImplementation::CTSaveRamToFlash() {
  Begin<TCurvePattern>("CTSaveRamToFlash", 0x94, 0x08).Put(*actor_);
  Send(opCTSaveRamToFlash);
}

}  // namespace tav
