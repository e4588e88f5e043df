#pragma once

#include <cstddef>
#include <vector>

#include "scripting/devtools/client_job.h"

namespace tav {

// A ring of jobs made once: filled at the tail, served from the head. It holds at most the
// number of jobs it was made for; one more slot tells full from empty. GUI thread only.
class TClientJobQueue {
 public:
  explicit TClientJobQueue(size_t size) : jobs_(size + 1) {}

  // The job at the tail, to fill; raises "TClientJobQueue.GetNewJob: FULL".
  TClientJob& GetNewJob();
  // Commits the job at the tail; raises "TClientJobQueue.Insert: FULL".
  void Insert();
  // The oldest job; raises "TClientJobQueue.GetTopJob: EMPTY".
  TClientJob& GetTopJob();
  // Drops the oldest job; raises "TClientJobQueue.DeleteHead: EMPTY".
  void DeleteHead();
  bool IsEmpty() const { return head_ == tail_; }
  bool IsFull() const { return Next(tail_) == head_; }

 private:
  size_t Next(size_t index) const { return (index + 1) % jobs_.size(); }

  std::vector<TClientJob> jobs_;
  size_t head_ = 0;
  size_t tail_ = 0;
};

}  // namespace tav
