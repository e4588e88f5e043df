#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tav {

// Replaces every "<UPID>" marker in text that five characters follow: they are read as an
// integer N (else raises "'<five characters>' is not a valid integer value"), and the marker
// with them becomes name_of(N) where that gives a text; otherwise only the marker goes. A marker
// with fewer than five characters after it stays. The scan goes on behind what was put in, so a
// name that holds a marker stays as it is.
std::string ReplaceUPIDMarkers(
    const std::string& text, const std::function<std::optional<std::string>(int32_t)>& name_of);

}  // namespace tav
