/*
 * Holds one process-wide clipboard pointer in an atomic; the object is never deleted here.
 */
#include "runtime/clipboard.h"

#include <atomic>

namespace tav {

namespace {
std::atomic<TClipboard*> installed_clipboard{nullptr};
}

TClipboard* Clipboard() { return installed_clipboard; }
void SetClipboard(TClipboard* clipboard) { installed_clipboard = clipboard; }

}  // namespace tav
