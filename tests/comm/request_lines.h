#pragma once

#include <cstdint>
#include <string>

#include "runtime/text/format.h"

namespace tav::test {

// A byte string as a request or reply line carries it: the count, then each byte.
inline std::string HexBytes(const std::string& bytes) {
  std::string text = Format("%X", static_cast<unsigned>(bytes.size()));
  for (char byte : bytes) text += Format("\t%X", static_cast<uint8_t>(byte));
  return text;
}

// A telegram request line: the request id, the device handle and the telegram.
inline std::string Line(int id, int handle, const std::string& telegram) {
  return Format("%X\t%X\t", id, handle) + HexBytes(telegram);
}

}  // namespace tav::test
