#pragma once

#include <cstdint>

namespace tav {

// The variable manager's type codes that the oscilloscope records.
enum TVarTypeCode : int32_t {
  vtSInt16 = 1,
  vtUInt16 = 2,
  vtSInt32 = 3,
  vtUInt32 = 4,
  vtSInt48 = 5,
  vtUInt48 = 6,
  vtBool16 = 7,
  vtTavFloat = 9,
  vtBool = 10,
  vtSInt8 = 11,
  vtUInt8 = 12,
  vtFloatIEEE754 = 17,
};

}  // namespace tav
