/*
 * Received text is gathered under lock_ and handed out a frame at a time. Producers set unread_
 * and then release a waiter; GetFrame clears the flag when it finds no whole frame, and Wait
 * suspends a task only while the flag is clear. A reader therefore cuts until it gets nullptr and
 * then waits.
 */
#include "runtime/remote/kx_remote_buffer.h"

#include "runtime/exception.h"
#include "runtime/remote/kx_remote_message_converter.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

using Converter = TKxRemoteMessageConverter;

void TKxRemoteBuffer::AddText(std::string_view text) {
  {
    std::lock_guard guard(lock_);
    text_.append(text);
    unread_ = true;
  }
  // lock_ is given back first: Wait takes KxWaitLock and then lock_, so taking them here the other
  // way round could deadlock.
  ReleaseFirstWaiting();
}

void TKxRemoteBuffer::EndText() {
  {
    std::lock_guard guard(lock_);
    ended_ = true;
    unread_ = true;
  }
  ReleaseFirstWaiting();
}

void TKxRemoteBuffer::Clear() {
  std::lock_guard guard(lock_);
  text_.clear();
  start_ = 0;
  unread_ = false;
  ended_ = false;
}

TKxMessage* TKxRemoteBuffer::GetFrame() {
  std::string frame;
  {
    std::lock_guard guard(lock_);
    const std::string_view pending = std::string_view(text_).substr(start_);
    if (pending.size() >= Converter::kHeaderSize) {
      const size_t size = Converter::kHeaderSize + Converter::ReadHeader(pending).length;
      // A header naming 5 characters makes a frame of 26; with 24 pending, frame stays empty and
      // nothing is cut.
      if (pending.size() >= size) frame = pending.substr(0, size);
    }
    if (frame.empty()) {
      if (ended_ && !pending.empty()) throw Exception("connection closed inside a frame");
      unread_ = false;
    }
    start_ += frame.size();
    // Moving the rest to the front once it is no longer than what was cut keeps the cost of
    // cutting in proportion to the text, however many frames arrive in one piece.
    if (start_ >= text_.size() - start_) {
      text_.erase(0, start_);
      start_ = 0;
    }
  }
  return frame.empty() ? nullptr : Converter::Decode(frame);
}

bool TKxRemoteBuffer::Ended() const {
  std::lock_guard guard(lock_);
  return ended_ && start_ == text_.size();
}

bool TKxRemoteBuffer::StreamEnded() const {
  std::lock_guard guard(lock_);
  return ended_;
}

void TKxRemoteBuffer::Wait(TKxTask& task, int32_t timeout_ms) {
  // Held from the look at unread_ to the suspension, so a producer's release cannot fall between
  // the two.
  std::lock_guard wait_guard(KxWaitLock());
  bool unread;
  {
    std::lock_guard guard(lock_);
    unread = unread_;
  }
  if (unread) {
    SetWaitResult(task, wrDone);
  } else if (timeout_ms == KxNoWait) {
    SetWaitResult(task, wrNotAvailable);
  } else {
    SuspendTask(task, timeout_ms);
  }
}

void TKxRemoteBuffer::ReleaseFirstWaiting() {
  std::lock_guard guard(KxWaitLock());
  if (Head()) ReleaseTask(*Head(), wrDone);
}

}  // namespace tav
