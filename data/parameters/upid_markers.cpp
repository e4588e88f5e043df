/*
 * Puts names in place of numbered markers in a text, in a single pass from left to right. Both
 * functions copy the plain text between markers and ask a callback for each name; they differ in
 * how they treat bad digits.
 */
#include "data/parameters/upid_markers.h"

#include <algorithm>

#include "runtime/text/number_text.h"

namespace tav {

namespace {
const std::string kMarker = "<UPID>";
constexpr size_t kDigits = 5;
}  // namespace

std::string ReplaceUPIDMarkers(
    const std::string& text, const std::function<std::optional<std::string>(int32_t)>& name_of) {
  std::string result;
  size_t position = 0;
  for (;;) {
    const size_t marker = text.find(kMarker, position);
    // Stopping is enough here: fewer than five characters remain, too few to hold another marker.
    if (marker == std::string::npos || text.size() - marker - kMarker.size() < kDigits) break;
    result.append(text, position, marker - position);
    const std::string digits = text.substr(marker + kMarker.size(), kDigits);
    const std::optional<std::string> name = name_of(StrToInt(digits));
    result += name ? *name : digits;
    position = marker + kMarker.size() + kDigits;
  }
  result.append(text, position);
  return result;
}

std::string ResolveUPIDMarkers(const std::string& text,
                               const std::function<std::string(int32_t)>& name_of,
                               int32_t& bad_markers) {
  const auto decimal = [](char c) { return c >= '0' && c <= '9'; };
  std::string resolved;
  size_t from = 0;
  for (size_t at; (at = text.find(kMarker, from)) != std::string::npos;) {
    resolved += text.substr(from, at - from);
    // Stepping past the marker alone lets a bad one be followed closely by a good one: in
    // "<UPID>12<UPID>00007" the second is still found.
    from = at + kMarker.size();
    const std::string digits = text.substr(from, kDigits);
    if (digits.size() < kDigits || !std::all_of(digits.begin(), digits.end(), decimal)) {
      ++bad_markers;
      resolved += kMarker;
      continue;
    }
    const std::string name = name_of(std::stoi(digits));
    // The digits are not skipped, so they are copied later as plain text.
    if (name.empty()) continue;
    resolved += name;
    from += kDigits;
  }
  return resolved + text.substr(from);
}

}  // namespace tav
