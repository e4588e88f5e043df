/*
 * GetNewJob hands out the tail slot without moving the tail, so a filled job joins the ring only
 * with Insert; DeleteHead moves just the index and leaves the slot's values, callbacks and watch
 * in place.
 */
#include "scripting/devtools/client_job_queue.h"

#include "runtime/exception.h"

namespace tav {

TClientJob& TClientJobQueue::GetNewJob() {
  if (IsFull()) throw Exception("TClientJobQueue.GetNewJob: FULL");
  return jobs_[tail_];
}

void TClientJobQueue::Insert() {
  if (IsFull()) throw Exception("TClientJobQueue.Insert: FULL");
  tail_ = Next(tail_);
}

TClientJob& TClientJobQueue::GetTopJob() {
  if (IsEmpty()) throw Exception("TClientJobQueue.GetTopJob: EMPTY");
  return jobs_[head_];
}

void TClientJobQueue::DeleteHead() {
  if (IsEmpty()) throw Exception("TClientJobQueue.DeleteHead: EMPTY");
  head_ = Next(head_);
}

}  // namespace tav
