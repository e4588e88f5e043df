#pragma once

#include <cstdint>

#include "comm/patterns/custom_pattern.h"
#include "comm/patterns/get_block_pattern.h"
#include "comm/patterns/set_block_pattern.h"

namespace tav {

class TVeskConnection;

// The commands by which variables travel to and from one drive, as pattern objects of its
// connection: user-defined variables as blocks of the drive's memory at their address, device
// variables as values by their UPID, with the memory sub-code first.
class TVariableCommands {
 public:
  static constexpr uint8_t kValueSubCode = 0x01;

  explicit TVariableCommands(TVeskConnection& connection)
      : read_block_(connection, 0x30),
        write_block_(connection, 0x31),
        read_value_(connection, 0x88),
        write_value_(connection, 0x89) {}

  const TGetBlockPattern& ReadBlock() const { return read_block_; }
  const TSetBlockPattern& WriteBlock() const { return write_block_; }
  const TCustomPattern& ReadValue() const { return read_value_; }
  const TCustomPattern& WriteValue() const { return write_value_; }
  TVeskConnection& Connection() const { return read_block_.Service(); }

 private:
  TGetBlockPattern read_block_;
  TSetBlockPattern write_block_;
  TCustomPattern read_value_;
  TCustomPattern write_value_;
};

}  // namespace tav
