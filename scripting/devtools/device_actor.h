#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "comm/client/pooled_actor.h"
#include "scripting/devtools/client_job_queue.h"

namespace tav {

class TGetWordPattern;

// Fires single device commands at drives without waiting for each: every request becomes a job
// of a ring queue, the jobs go out one at a time, in the order added whatever drive they
// address, through one actor, and each result comes back through the job's own callback. Device
// and line errors come back as the result (B2 for a drive that did not answer); nothing is
// retried. A job whose connection a logout freed ends with 176 (no device): unsent, or, when it
// is on the wire, at once, its actor put aside for a new one. GUI thread only.
class TDeviceActor {
 public:
  using TDoneEvent = TClientJob::TDoneEvent;
  using TReadEvent = TClientJob::TReadEvent;

  // Room for queue_size jobs; raises when the Vesk client does not exist.
  explicit TDeviceActor(size_t queue_size);
  TDeviceActor(const TDeviceActor&) = delete;
  TDeviceActor& operator=(const TDeviceActor&) = delete;

  // Each queues its job and returns at once; a full queue raises
  // "TClientJobQueue.GetNewJob: FULL" and queues nothing.
  void StartProgram(TBasicVeskService& service, int32_t tag, TDoneEvent callback);
  void StopProgram(TBasicVeskService& service, int32_t tag, TDoneEvent callback);
  void ResetDevice(TBasicVeskService& service, int32_t tag, TDoneEvent callback);
  void EraseFlash(TBasicVeskService& service, uint32_t address, int32_t tag, TDoneEvent callback);
  void ReadWord(TBasicVeskService& service, uint32_t address, int32_t tag, TReadEvent callback);
  void WriteWord(TBasicVeskService& service, uint32_t address, uint32_t data, int32_t tag,
                 TDoneEvent callback);
  void WriteFlashWord(TBasicVeskService& service, uint32_t address, uint32_t data, int32_t tag,
                      TDoneEvent callback);

  bool IsBusy() const { return sending_; }

 private:
  void Add(uint8_t type, TBasicVeskService& service, uint32_t address, uint32_t data,
           int32_t tag, TDoneEvent done, TReadEvent read = nullptr);
  // Sends the oldest job unless one is on the wire; jobs that cannot go end at once.
  void TrySend();
  // Puts the job's record into the actor; false when the drive lacks the command.
  bool PutRecord(const TClientJob& job);
  void Completed();
  void ServiceGone(TClientJob& job);
  // Ends the oldest job: drops it and calls it back.
  void Finish(uint8_t result, uint32_t word);
  void NewActor();
  // Puts the actor on the wire aside for a new one; see RetireActor.
  void RetireActor();

  std::unique_ptr<TPooledActor> actor_;
  std::vector<std::unique_ptr<TPooledActor>> retired_;  // waiting for replies no one reads
  TClientJobQueue queue_;
  bool sending_ = false;
  const TGetWordPattern* read_pattern_ = nullptr;  // of the read on the wire
  // The watch whose call ended the job on the wire, kept past its call.
  std::unique_ptr<TServiceWatch> gone_watch_;
};

}  // namespace tav
