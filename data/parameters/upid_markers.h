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

// Replaces every "<UPID>" marker that five decimal digits follow by the name name_of gives for
// their number, or removes only the marker when the name is empty. A marker without five digits
// stays as it is and counts in bad_markers. The scan goes on behind what was put in.
std::string ResolveUPIDMarkers(const std::string& text,
                               const std::function<std::string(int32_t)>& name_of,
                               int32_t& bad_markers);

}  // namespace tav
