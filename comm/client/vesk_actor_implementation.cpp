/*
 * Sends a batch of command records as one message and decodes the reply into the same records.
 * PutData fills records_, Execute has the client encode each one, and the task's Work passes the
 * reply to ProcessReply, which has the client decode it record by record and then calls OnDone.
 * The loops here and the owner's Reset, Next and GetData share one cursor in records_, so busy_
 * keeps the owner from moving it or adding records until the decoding ends.
 */
#include "comm/client/vesk_actor_implementation.h"

#include <cstring>
#include <exception>
#include <string>

#include "comm/client/vesk_client.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/patterns/vesk_pattern.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/messages/kx_message.h"

namespace tav {

namespace {
const char kActorClassName[] = "TVeskActorImplementation";
constexpr uint8_t kRequestType = 0;
}  // namespace

TVeskActorImplementation::TVeskActorImplementation(TVeskClient& client) : TVeskActor(client) {
  reply_queue_.LogOn(0);
  task_.OnExecute = [this](TKxTask& task) { Work(task); };
  task_.Start();
}

// The task's step captures this, so it is stopped before the members go.
TVeskActorImplementation::~TVeskActorImplementation() { task_.Stop(); }

TVeskConnection* TVeskActorImplementation::GetVeskService() const {
  if (records_.AtEnd()) {
    throw Exception(Format("%s.GetVeskService: tried to read at the end", kActorClassName));
  }
  return CurrentHeader().Service;
}

uint8_t TVeskActorImplementation::GetResult() const { return CurrentHeader().Result; }

int32_t TVeskActorImplementation::GetTag() const { return CurrentHeader().Tag; }

uint8_t TVeskActorImplementation::GetCommandCode() const { return CurrentHeader().CommandCode; }

void TVeskActorImplementation::Clear() {
  RefuseWhileBusy("Clear");
  records_.Clear();
  SetState(vaEmpty);
}

// Records of an earlier batch stay until Clear, so without it the next Execute sends them again
// along with the new ones.
void TVeskActorImplementation::PutData(int32_t size, const void* record) {
  RefuseWhileBusy("PutData");
  records_.Append(size, record);
  SetState(vaRecordsPut);
}

// A size below the record's copies only its first bytes, which is how CurrentHeader reads the
// header of any record. Each record must therefore begin with a TVeskRecordHeader.
void TVeskActorImplementation::GetData(int32_t size, void* record) const {
  if (records_.AtEnd()) throw Exception(Format("%s.GetData: no more entries", kActorClassName));
  if (records_.CurrentSize() < size) {
    throw Exception(Format("%s.GetData: record size is %d bytes", kActorClassName,
                           records_.CurrentSize()));
  }
  std::memcpy(record, records_.Current(), size);
}

// There is no busy check here, because FailRemainingRecords writes through this method while busy_
// is still true.
void TVeskActorImplementation::SetData(int32_t size, const void* record) {
  if (records_.AtEnd()) throw Exception(Format("%s.SetData: end of data set", kActorClassName));
  if (records_.CurrentSize() < size) {
    throw Exception(Format("%s.SetData: record size is %d bytes", kActorClassName,
                           records_.CurrentSize()));
  }
  std::memcpy(records_.Current(), record, size);
}

void TVeskActorImplementation::Reset() {
  RefuseWhileBusy("Reset");
  records_.Reset();
}

void TVeskActorImplementation::Next() {
  RefuseWhileBusy("Next");
  if (records_.AtEnd()) throw Exception(Format("%s.Next: end of data set", kActorClassName));
  records_.Next();
}

// The whole message is written before anything changes, so a record that cannot be encoded
// leaves the actor as it was.
void TVeskActorImplementation::Execute() {
  RefuseWhileBusy("Execute");
  writer_.NewMessage().SetReceiver(kVeskRequestNode, VeskServerDomain, kRequestType);
  try {
    for (records_.Reset(); !records_.AtEnd(); records_.Next()) {
      Client().PutRequestData(*this, writer_);
    }
  } catch (...) {
    records_.Reset();
    throw;
  }
  records_.Reset();
  reply_queue_.SendMessage(writer_.TakeMessage());
  busy_ = true;
  SetState(vaSent);
  done_.SetSignal(false);
}

void TVeskActorImplementation::Work(TKxTask& task) {
  TKxMessage* reply = reply_queue_.GetMessage();
  // The wait is requested before the reply is looked at, so it is in place on the paths that
  // return early or raise as well.
  task.WaitFor(reply_queue_, KxInfinite);
  if (!reply) return;
  reader_.SetMessage(reply);
  if (!busy_) {
    reader_.ReleaseMessage();
    throw Exception(Format("%s.Work: unexpected response", kActorClassName));
  }
  ProcessReply();
}

// Whatever the reply holds, the batch ends and the owner is called back: a line that cannot be
// read ends the decoding with an error result for its record and every later one.
void TVeskActorImplementation::ProcessReply() {
  for (records_.Reset(); !records_.AtEnd(); records_.Next()) {
    try {
      Client().GetResponseData(reader_, *this);
    } catch (const std::exception& e) {
      DebugInfo(std::string(e.what()) + " - " + task_.Name());
      // The cursor still stands on the record that failed: if the third of five cannot be read,
      // records three to five get vrMalformed and the first two keep their results.
      FailRemainingRecords(vrMalformed);
      break;
    }
  }
  reader_.ReleaseMessage();
  records_.Reset();
  // The state is complete before OnDone runs, so the callback can read the results from the first
  // record on, or clear the actor and execute a new batch.
  busy_ = false;
  SetState(vaReplyProcessed);
  done_.SetSignal(true);
  if (OnDone) OnDone(*this);
}

void TVeskActorImplementation::FailRemainingRecords(uint8_t result) {
  for (; !records_.AtEnd(); records_.Next()) {
    // The header is copied, changed and written back, so only Result differs and the data behind
    // the header stays.
    TVeskRecordHeader header = CurrentHeader();
    header.Result = result;
    SetData(sizeof header, &header);
  }
}

TVeskRecordHeader TVeskActorImplementation::CurrentHeader() const {
  if (records_.AtEnd()) throw Exception("Index Error");
  TVeskRecordHeader header;
  GetData(sizeof header, &header);
  return header;
}

void TVeskActorImplementation::RefuseWhileBusy(const char* operation) const {
  if (busy_) throw Exception(Format("%s.%s: actor is busy", kActorClassName, operation));
}

}  // namespace tav
