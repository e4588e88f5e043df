/*
 * Queues drive commands and runs them one by one: the request methods all go through Add, which
 * fills a ring slot, commits it and calls TrySend. TrySend loads the head job's record with
 * PutRecord and starts the actor; the reply arrives in Completed, a freed connection in
 * ServiceGone, and both end the job through Finish and then call TrySend again. The job on the
 * wire stays at the head until Finish, so the head and sending_ describe the same request.
 * sending_ has to be false before Finish, whose callback may queue and send the next job.
 */
#include "scripting/devtools/device_actor.h"

#include <exception>
#include <string>
#include <utility>

#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/vesk_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "comm/server/vesk_result.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/debug/debug_manager.h"

namespace tav {

namespace {

// The pattern of the command when the drive has it, else nullptr.
template <class TPattern>
const TPattern* DrivePattern(const TBasicVeskService& service, uint8_t code) {
  const TVeskPatternSet& patterns = service.Patterns();
  return patterns.DriveHas<TPattern>(code) ? patterns.Find<TPattern>(code) : nullptr;
}

}  // namespace

TDeviceActor::TDeviceActor(size_t queue_size) : queue_(queue_size) { NewActor(); }

void TDeviceActor::NewActor() {
  actor_ = std::make_unique<TPooledActor>("Device Actor");
  (*actor_)->OnDone = [this](TVeskActor&) { Completed(); };
}

// The actor keeps its reply queue until its reply has come, so that the late reply reaches no
// other actor that took the queue's address, and its record names no pattern any more, so that
// the reply is decoded nowhere near the freed connection.
void TDeviceActor::RetireActor() {
  // Earlier retired actors are freed only here, once their reply has come, so the list shrinks at
  // the next retirement and not before.
  std::erase_if(retired_, [](const auto& retired) { return !(*retired)->IsBusy(); });
  TVeskActor& busy = **actor_;
  // Without this a late reply would run Completed, which reads the new actor and would end a job
  // that is not its own.
  busy.OnDone = nullptr;
  TVeskRecordHeader header;
  busy.GetData(sizeof header, &header);
  header.PatternID = 0;
  header.Service = nullptr;
  busy.SetData(sizeof header, &header);
  // The busy actor must be moved out before NewActor assigns actor_, which would otherwise destroy
  // it.
  retired_.push_back(std::move(actor_));
  NewActor();
}

void TDeviceActor::StartProgram(TBasicVeskService& service, int32_t tag, TDoneEvent callback) {
  Add(TClientJob::jtStartProgram, service, 0, 0, tag, std::move(callback));
}

void TDeviceActor::StopProgram(TBasicVeskService& service, int32_t tag, TDoneEvent callback) {
  Add(TClientJob::jtStopProgram, service, 0, 0, tag, std::move(callback));
}

void TDeviceActor::ResetDevice(TBasicVeskService& service, int32_t tag, TDoneEvent callback) {
  Add(TClientJob::jtResetDevice, service, 0, 0, tag, std::move(callback));
}

void TDeviceActor::EraseFlash(TBasicVeskService& service, uint32_t address, int32_t tag,
                              TDoneEvent callback) {
  Add(TClientJob::jtEraseFlash, service, address, 0, tag, std::move(callback));
}

void TDeviceActor::ReadWord(TBasicVeskService& service, uint32_t address, int32_t tag,
                            TReadEvent callback) {
  // No done callback is given, so Finish calls only OnRead.
  Add(TClientJob::jtReadWord, service, address, 0, tag, nullptr, std::move(callback));
}

void TDeviceActor::WriteWord(TBasicVeskService& service, uint32_t address, uint32_t data,
                             int32_t tag, TDoneEvent callback) {
  Add(TClientJob::jtWriteWord, service, address, data, tag, std::move(callback));
}

void TDeviceActor::WriteFlashWord(TBasicVeskService& service, uint32_t address, uint32_t data,
                                  int32_t tag, TDoneEvent callback) {
  Add(TClientJob::jtWriteFlashWord, service, address, data, tag, std::move(callback));
}

void TDeviceActor::Add(uint8_t type, TBasicVeskService& service, uint32_t address, uint32_t data,
                       int32_t tag, TDoneEvent done, TReadEvent read) {
  // A full ring raises here, before any slot is touched. The slot may hold an earlier job, so each
  // field is written anew.
  TClientJob& job = queue_.GetNewJob();
  job.Type = type;
  job.Service = &service;
  job.Address = address;
  job.Data = data;
  job.Result = 0;
  job.Tag = tag;
  job.OnDone = std::move(done);
  job.OnRead = std::move(read);
  job.Watch = std::make_unique<TServiceWatch>(service, [this, &job] { ServiceGone(job); });
  queue_.Insert();
  // With the wire idle, a job that cannot be sent ends right here: its callback then runs before
  // the request method returns.
  TrySend();
}

void TDeviceActor::TrySend() {
  // Finish may run a callback that adds a job and sends it from a nested TrySend, so both
  // conditions are tested again after each failed job.
  while (!sending_ && !queue_.IsEmpty()) {
    const TClientJob& job = queue_.GetTopJob();
    uint8_t failure = vrNoDevice;
    if (job.Service) {
      try {
        (*actor_)->Clear();
        if (PutRecord(job)) {
          (*actor_)->Execute();
          sending_ = true;
          return;
        }
        DebugWarning("TDeviceActor: the drive lacks the command of job type " +
                     std::to_string(job.Type));
      } catch (const std::exception& e) {
        DebugWarning(std::string("TDeviceActor: ") + e.what());
      }
      failure = vrMalformed;
    }
    Finish(failure, 0);
  }
}

bool TDeviceActor::PutRecord(const TClientJob& job) {
  const TBasicVeskService& service = *job.Service;
  TVeskActor& actor = **actor_;
  read_pattern_ = nullptr;
  switch (job.Type) {
    case TClientJob::jtStartProgram:
    case TClientJob::jtStopProgram:
    case TClientJob::jtResetDevice: {
      // The codes follow the enum order: start gives 0x20, stop 0x21, and reset 0x20 + 3 - 1 =
      // 0x22. Renumbering these types would change the command sent.
      const auto code = static_cast<uint8_t>(0x20 + job.Type - TClientJob::jtStartProgram);
      const auto* pattern = DrivePattern<TSimplePattern>(service, code);
      if (pattern) pattern->Put(actor);
      return pattern != nullptr;
    }
    case TClientJob::jtEraseFlash: {
      const auto* pattern = DrivePattern<TAddrActionPattern>(service, 0x23);
      if (pattern) pattern->Put(actor, job.Address);
      return pattern != nullptr;
    }
    case TClientJob::jtReadWord:
      // Kept for Completed, which decodes the reply with it; the reset above keeps a later write
      // from being decoded as a read.
      read_pattern_ = DrivePattern<TGetWordPattern>(service, 0x10);
      if (read_pattern_) read_pattern_->Put(actor, job.Address);
      return read_pattern_ != nullptr;
    default: {  // a word to RAM or to flash
      const uint8_t code = job.Type == TClientJob::jtWriteWord ? 0x11 : 0x12;
      const auto* pattern = DrivePattern<TSetWordPattern>(service, code);
      if (pattern) pattern->Put(actor, job.Address, job.Data);
      return pattern != nullptr;
    }
  }
}

void TDeviceActor::Completed() {
  TVeskActor& actor = **actor_;
  const uint8_t result = actor.GetResult();
  uint32_t word = 0;
  if (result == 0 && read_pattern_) word = read_pattern_->GetValue(actor);
  // Cleared before the callback so that a job it adds can go out at once; the TrySend below then
  // finds the wire taken and does nothing.
  sending_ = false;
  Finish(result, word);
  TrySend();
}

void TDeviceActor::ServiceGone(TClientJob& job) {
  job.Service = nullptr;
  // A finished slot keeps its watch until it is refilled, so the call may concern a job no longer
  // queued. sending_ is tested first because GetTopJob raises on an empty queue.
  if (!sending_ || &job != &queue_.GetTopJob()) return;  // it ends unsent at its turn
  // This method runs inside the watch's own call. Left in the slot, the watch could be destroyed
  // during that call when a callback refills the slot.
  gone_watch_ = std::move(job.Watch);
  RetireActor();
  sending_ = false;
  Finish(vrNoDevice, 0);
  TrySend();
}

void TDeviceActor::Finish(uint8_t result, uint32_t word) {
  TClientJob& job = queue_.GetTopJob();
  job.Result = result;
  if (job.Type == TClientJob::jtReadWord) job.Data = word;
  // Copied before DeleteHead, since from then on the slot may be refilled by jobs that the
  // callbacks add.
  const TDoneEvent done = job.OnDone;
  const TReadEvent read = job.OnRead;
  const int32_t tag = job.Tag;
  queue_.DeleteHead();
  try {
    if (read) read(result, word, tag);
    if (done) done(result, tag);
  } catch (const std::exception& e) {
    DebugError(std::string("TDeviceActor: ") + e.what());
  }
}

}  // namespace tav
