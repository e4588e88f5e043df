#include "runtime/message_loop.h"

#include <atomic>

namespace tav {

namespace {
std::atomic<TMessageLoop*> installed_loop{nullptr};
}

TMessageLoop* MessageLoop() { return installed_loop; }
void SetMessageLoop(TMessageLoop* loop) { installed_loop = loop; }

}  // namespace tav
