#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comm/blocks/block_reader.h"
#include "comm/client/pooled_actor.h"
#include "device/info/info_node_item.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TVeskService;

// Reads a drive's info nodes of one kind: from address 0 on, it finds the next node of the kind
// (find-info, 25) and reads it in as many block reads (30) as the drive's buffer needs, until the
// drive finds none. The nodes stay, sorted by number, until the next reading or Clear. A node
// that cannot be read is logged and left out; the search goes on behind it. Its task
// "InfoNodeList" runs on the main scheduler. GUI thread only.
class TInfoNodeList {
 public:
  using TDoneEvent = std::function<void(TInfoNodeList& list)>;

  enum TState : uint8_t { nsIdle = 0, nsFindNext = 1, nsReadNode = 2, nsFinished = 3 };

  TInfoNodeList();
  ~TInfoNodeList();
  TInfoNodeList(const TInfoNodeList&) = delete;
  TInfoNodeList& operator=(const TInfoNodeList&) = delete;

  // Begins a reading on the connection, which must be online and outlive it; on_done is called
  // with the list once, when it has ended. Raises "TInfoNodeList.ReadInfoNodes: not ready" while
  // a reading runs and "TInfoNodeList.ReadInfoNodes: not on-line" for a connection offline.
  void ReadInfoNodes(const TVeskService& connection, uint8_t kind, TDoneEvent on_done);
  void Clear();
  int32_t GetCount() const { return static_cast<int32_t>(nodes_.size()); }
  const TInfoNodeItem& GetItem(int32_t index) const;
  TState State() const { return state_; }

 private:
  void Step();
  void FindNext();
  void FindDone();
  void ReadNode();
  void ReadDone();
  void Finish();
  // The next search starts one data word behind the current node.
  void SearchOn();
  void Insert(TInfoNodeItem node);

  uint8_t layout_ = 0;
  std::vector<TInfoNodeItem> nodes_;  // by number, equal numbers in the order read
  const TVeskService* connection_ = nullptr;
  uint8_t kind_ = 0;
  TDoneEvent on_done_;
  uint32_t address_ = 0;  // where the next search starts, then the node found
  uint16_t found_size_ = 0;
  TState state_ = nsIdle;
  TPooledActor actor_{"Info Node List Actor"};
  TBlockReader reader_;
  TKxSignal signal_;
  TKxTask task_{"InfoNodeList"};  // last: its step uses the members above
};

}  // namespace tav
