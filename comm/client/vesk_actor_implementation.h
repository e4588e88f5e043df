#pragma once

#include <cstdint>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/client/vesk_actor.h"
#include "comm/client/vesk_record_buffer.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

struct TVeskRecordHeader;

// The actor: its records go to the Vesk server's request queue as one request message, one line
// each, and its task "VeskActorImplementation" on the main scheduler takes the reply from the
// actor's own reply queue, has each record decoded and calls OnDone. One request at a time.
class TVeskActorImplementation : public TVeskActor {
 public:
  explicit TVeskActorImplementation(TVeskClient& client);
  ~TVeskActorImplementation() override;

  TVeskConnection* GetVeskService() const override;
  void Clear() override;
  void Execute() override;
  void Reset() override;
  void Next() override;
  uint8_t GetResult() const override;
  int32_t GetTag() const override;
  uint8_t GetCommandCode() const override;
  bool IsBusy() const override { return busy_; }
  int32_t GetIndex() const override { return records_.Index(); }
  int32_t GetCount() const override { return records_.Count(); }
  void PutData(int32_t size, const void* record) override;
  void GetData(int32_t size, void* record) const override;
  void SetData(int32_t size, const void* record) override;

  // Cleared when a request is sent, set when its reply has been processed.
  TKxSignal& DoneSignal() { return done_; }
  int32_t BufferCapacity() const { return records_.Capacity(); }

 private:
  void Work(TKxTask& task);
  void ProcessReply();  // the message in the reader
  // Ends a batch whose reply cannot be read: this record and every later one get the result.
  void FailRemainingRecords(uint8_t result);
  TVeskRecordHeader CurrentHeader() const;  // "Index Error" at the end
  void RefuseWhileBusy(const char* operation) const;

  bool busy_ = false;
  TVeskRecordBuffer records_;
  TMessageWriter writer_;
  TMessageReader reader_;
  TKxQueue reply_queue_;
  TKxTask task_{"VeskActorImplementation"};
  TKxSignal done_;
};

}  // namespace tav
