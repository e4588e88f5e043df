#pragma once

namespace tav {

class TMessageLoop;

// Creates the runtime's process-wide objects once, in start-up order: the object registry, the
// debug manager, the main scheduler stepped by the given loop, the segment and message pools and
// the message dispatcher; the debug manager and the main scheduler are registered.
void CreateRuntime(TMessageLoop& loop);

}  // namespace tav
