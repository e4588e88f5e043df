/*
 * Reads unsigned fields from a drive's answer after checking its length, and words the error for
 * unusable answers.
 */
#include "scope/service/scope_answer.h"

#include "runtime/text/format.h"

namespace tav {

void RaiseInvalidResponse(const std::string& detail) {
  throw EInvalidResponse("Invalid response from controller! (" + detail + ")");
}

uint32_t TScopeAnswer::Unsigned(size_t at, size_t count) const {
  if (at + count > bytes_.size()) {
    RaiseInvalidResponse(Format("%d bytes of answer, %d needed",
                                static_cast<int32_t>(bytes_.size()),
                                static_cast<int32_t>(at + count)));
  }
  uint32_t value = 0;
  // Works from the last byte back: 34 12 gives 0x12, then 0x1234.
  for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes_[at + i]);
  return value;
}

}  // namespace tav
