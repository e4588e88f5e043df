#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/exception.h"

namespace tav {

// A drive's answer that the oscilloscope cannot use: a field missing, a count or time out of range.
class EInvalidResponse : public Exception {
 public:
  using Exception::Exception;
};

// Raises EInvalidResponse "Invalid response from controller! (<detail>)".
[[noreturn]] void RaiseInvalidResponse(const std::string& detail);

// The data of a drive's answer read as little-endian fields; a field beyond its end raises the
// invalid response.
class TScopeAnswer {
 public:
  explicit TScopeAnswer(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t Size() const { return bytes_.size(); }
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(Unsigned(at, 1)); }
  uint16_t Word(size_t at) const { return static_cast<uint16_t>(Unsigned(at, 2)); }
  int16_t SignedWord(size_t at) const { return static_cast<int16_t>(Word(at)); }
  // count bytes from at, least significant first.
  uint32_t Unsigned(size_t at, size_t count) const;

 private:
  std::string bytes_;
};

}  // namespace tav
