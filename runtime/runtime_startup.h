#pragma once

namespace tav {

class TMessageLoop;

// Creates the runtime's process-wide objects once, in start-up order: the object registry, the
// debug manager and the main scheduler stepped by the given loop, registering the long-lived ones.
void CreateRuntime(TMessageLoop& loop);

}  // namespace tav
