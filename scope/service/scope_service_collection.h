#pragma once

#include <cstdint>
#include <memory>

#include "comm/patterns/commands/custom_pattern.h"

namespace tav {

class TVeskConnection;

// The oscilloscope's commands on one connection: read (132) takes a sub-code and gives its
// answer, write (133) sets part of the drive's setup, control (134) prepares, starts and stops
// the acquisition. Only protocol generations 2x, 3x and 4x (the high nibble of the connection's
// version) have them.
class TScopeServiceCollection {
 public:
  static constexpr uint8_t kRead = 132;
  static constexpr uint8_t kWrite = 133;
  static constexpr uint8_t kControl = 134;

  // Whether the generation of the protocol version has the commands.
  static bool Supports(uint8_t protocol_version);
  // For a connection whose generation Supports.
  explicit TScopeServiceCollection(TVeskConnection& connection);

  const TCustomPattern& Read() const { return read_; }
  const TCustomPattern& Write() const { return write_; }
  const TCustomPattern& Control() const { return control_; }

 private:
  TCustomPattern read_;
  TCustomPattern write_;
  TCustomPattern control_;
};

}  // namespace tav
