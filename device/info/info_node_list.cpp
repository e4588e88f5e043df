/*
 * Reads a drive's info nodes one after another without blocking. Step acts on state_: it sends a
 * search, whose answer arrives in FindDone, then reads the node found, whose data arrives in
 * ReadDone, and SearchOn moves the address on for the next search. Whoever sets the next state
 * also sets the signal that wakes the task. The round ends in Finish, which calls the caller's
 * callback with the nodes sorted by number.
 */
#include "device/info/info_node_list.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "comm/client/vesk_layout.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/identity/find_info_pattern.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kFindInfo = 0x25;

// Drives of protocol generation 3x and 4x put the name two bytes further.
uint8_t LayoutOf(uint8_t version) {
  // The high half of the version is the generation: 0x35 gives 0x30 and layout 1, 0x52 gives 0x50
  // and layout 0.
  const uint8_t generation = version & 0xF0;
  return generation == 0x30 || generation == 0x40 ? 1 : 0;
}
}  // namespace

TInfoNodeList::TInfoNodeList() {
  actor_->OnDone = [this](TVeskActor&) { FindDone(); };
  reader_.OnDone = [this](TBlockReader&) { ReadDone(); };
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
  task_.WaitFor(signal_, KxInfinite);
}

TInfoNodeList::~TInfoNodeList() { task_.Stop(); }

void TInfoNodeList::ReadInfoNodes(const TVeskService& connection, uint8_t kind,
                                  TDoneEvent on_done) {
  const std::string operation = ClassNameOf(typeid(*this)) + ".ReadInfoNodes";
  // Both checks come before Clear, so a refused call keeps the nodes of the last reading and does
  // not disturb a running one.
  if (state_ != nsIdle) throw Exception(operation + ": not ready");
  if (!connection.IsOnline()) throw Exception(operation + ": not on-line");
  Clear();
  // Kept as a pointer until Finish, so the connection must outlive the reading.
  connection_ = &connection;
  layout_ = LayoutOf(connection.Layout().Version);
  kind_ = kind;
  on_done_ = std::move(on_done);
  address_ = 0;
  state_ = nsFindNext;
  signal_.SetSignal(true);
}

void TInfoNodeList::Clear() { nodes_.clear(); }

const TInfoNodeItem& TInfoNodeList::GetItem(int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".GetItem: index out of bounds");
  }
  return nodes_[index];
}

void TInfoNodeList::Step() {
  // Cleared before the work, not after it: ReadNode may set the signal again through SearchOn, and
  // clearing it later would lose that wake-up.
  signal_.SetSignal(false);
  try {
    switch (state_) {
      case nsFindNext:
        FindNext();
        break;
      case nsReadNode:
        ReadNode();
        break;
      case nsFinished:
        Finish();
        break;
      case nsIdle:
        break;
    }
  } catch (const std::exception& e) {
    // What cannot be sent ends the reading with the nodes read so far.
    DebugError(e.what());
    // Goes through nsFinished rather than straight to idle, so that the next step still calls the
    // caller's callback.
    state_ = nsFinished;
    signal_.SetSignal(true);
  }
  task_.WaitFor(signal_, KxInfinite);
}

void TInfoNodeList::FindNext() {
  actor_->Clear();
  connection_->Patterns().Get<TFindInfoPattern>(kFindInfo).Put(*actor_, address_, kind_);
  actor_->Execute();
}

void TInfoNodeList::FindDone() {
  actor_->Reset();
  const auto& pattern = connection_->Patterns().Get<TFindInfoPattern>(kFindInfo);
  // A node before the search address would be found again and again.
  if (actor_->GetResult() != 0 || pattern.GetAddress(*actor_) < address_) {
    state_ = nsFinished;
  } else {
    // The same address as the one searched from is accepted, so a node at address 0 is found by
    // the first search.
    address_ = pattern.GetAddress(*actor_);
    found_size_ = pattern.GetSize(*actor_);
    state_ = nsReadNode;
  }
  // Only now, since the pattern reads the address and size out of the actor.
  actor_->Clear();
  signal_.SetSignal(true);
}

void TInfoNodeList::ReadNode() {
  const std::string operation = ClassNameOf(typeid(*this)) + ".ReadCurrentNode";
  const uint8_t word_size = CheckedWordSize(*connection_, operation);
  // A node with an unusable size is logged and skipped, and the search goes on. With words of 2
  // bytes, 35 fails here, while 32 passes and fails the minimum of 34 below.
  if (found_size_ % word_size != 0) {
    DebugError(Format("%s: node size error (Size = %d)", operation, found_size_));
    SearchOn();
    return;
  }
  if (found_size_ < TInfoNodeItem::kMinSize) {
    DebugError("TInfoNodeItem.Create: node data error");
    SearchOn();
    return;
  }
  reader_.Put(*connection_, address_, found_size_);
  reader_.Execute();
}

void TInfoNodeList::ReadDone() {
  // A failed read costs only this node; SearchOn below runs in either case.
  if (reader_.Result() != 0) {
    DebugError("Error reading file info block");
  } else {
    try {
      Insert(TInfoNodeItem(reader_.ReadString(found_size_), layout_));
    } catch (const std::exception& e) {
      DebugError(e.what());
    }
  }
  SearchOn();
}

void TInfoNodeList::Finish() {
  // Idle is set and the callback taken out of its member before the call, so on_done may start the
  // next reading at once. If it raises, Step comes here again and finds no callback, so it is not
  // called twice.
  state_ = nsIdle;
  connection_ = nullptr;
  const TDoneEvent on_done = std::move(on_done_);
  on_done_ = nullptr;
  if (on_done) on_done(*this);
}

void TInfoNodeList::SearchOn() {
  // Goes on one word after the start of the node, not after its end: with 2 address units per
  // word, 0x1000 leads to 0x1002, and 0xFFFFFFFE wraps to 0 and ends the reading.
  const uint32_t next = address_ + connection_->GetAddressUnitsPerWord();
  // An address that wraps around would search the drive from the start again.
  state_ = next > address_ ? nsFindNext : nsFinished;
  address_ = next;
  signal_.SetSignal(true);
}

void TInfoNodeList::Insert(TInfoNodeItem node) {
  // Keeps the list in ascending order of number; upper_bound puts a node behind those with the
  // same number, so equal ones stay in the order they were found.
  const auto after = std::upper_bound(
      nodes_.begin(), nodes_.end(), node.GetNumber(),
      [](uint16_t number, const TInfoNodeItem& listed) { return number < listed.GetNumber(); });
  nodes_.insert(after, std::move(node));
}

}  // namespace tav
