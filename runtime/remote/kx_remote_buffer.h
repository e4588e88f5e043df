#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TKxMessage;

// The text received from a peer, cut into frames. The socket's thread appends, a task cuts; the
// text is shared under a lock. A wait object: a task waits here until text or the end of the
// stream comes that it has not looked at, so no wake-up falls between its last cut and its wait.
class TKxRemoteBuffer : public TKxTaskControl {
 public:
  void AddText(std::string_view text);  // any thread; releases the first waiting task
  void EndText();                       // the stream ended; releases the first waiting task
  void Clear();                         // forgets the text and the end

  // The message of the frame at the front, cut off, or nullptr while no whole frame is there.
  // Raises the fault of a frame that cannot be trusted, and once the stream ended inside a
  // frame, "connection closed inside a frame".
  TKxMessage* GetFrame();
  bool Ended() const;        // the stream ended and every frame was cut
  bool StreamEnded() const;  // the stream ended, whether or not every frame was cut

  // A task waits for what GetFrame has not looked at yet; KxNoWait gives "not available".
  void Wait(TKxTask& task, int32_t timeout_ms) override;

 private:
  void ReleaseFirstWaiting();

  mutable std::mutex lock_;
  std::string text_;
  size_t start_ = 0;     // where the text not yet cut begins
  bool unread_ = false;  // text or the end came since GetFrame last found no whole frame
  bool ended_ = false;
};

}  // namespace tav
