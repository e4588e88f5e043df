#include "data/parameters/upid_markers.h"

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

}  // namespace tav
