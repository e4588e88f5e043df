/*
 * Cuts numbers to a member's width and writes them in hexadecimal.
 */
#include "data/parameters/types/choice_member.h"

#include "runtime/text/format.h"

namespace tav {

int64_t InChoiceWidth(int64_t value, int32_t width, bool is_signed) {
  const int32_t shift = 64 - 8 * width;
  const uint64_t low = static_cast<uint64_t>(value) << shift;
  // Shifting back fills with the sign or with zeros: 200 in width 1 gives -56 signed, 200
  // unsigned.
  return is_signed ? static_cast<int64_t>(low) >> shift : static_cast<int64_t>(low >> shift);
}

std::string ChoiceHexText(int64_t value, int32_t width, int32_t digits) {
  const auto pattern = static_cast<unsigned long long>(InChoiceWidth(value, width, false));
  return Format("%0*llX", digits, pattern) + "h";
}

}  // namespace tav
