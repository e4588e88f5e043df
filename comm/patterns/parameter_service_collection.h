#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "comm/patterns/commands/custom_pattern.h"

namespace tav {

class TVeskConnection;

// The parameter service's own custom pattern objects for one connection, by the protocol
// generation (the high nibble of the version): 2x and 3x read and write parameters by UPID, 4x
// also string parameters; any other generation has none of them.
class TParameterServiceCollection {
 public:
  TParameterServiceCollection(TVeskConnection& service, uint8_t version);

  // Each is nullptr when the generation has no such command.
  TCustomPattern* WritePattern() const { return write_pattern_.get(); }              // 89
  TCustomPattern* ReadPattern() const { return read_pattern_.get(); }                // 88
  TCustomPattern* StringReadPattern() const { return string_read_pattern_.get(); }   // 15
  TCustomPattern* StringWritePattern() const { return string_write_pattern_.get(); } // 16

 private:
  std::unique_ptr<TCustomPattern> write_pattern_;
  std::unique_ptr<TCustomPattern> read_pattern_;
  std::unique_ptr<TCustomPattern> string_read_pattern_;
  std::unique_ptr<TCustomPattern> string_write_pattern_;
};

// The texts of the "BIN" display mode, as the protocol value helpers give them.
std::string IntToBinText(int32_t byte_count, int64_t value);
int64_t BinStrToValue(const std::string& text);

}  // namespace tav
