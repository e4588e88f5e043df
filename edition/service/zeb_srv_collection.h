#pragma once

#include <cstdint>

#include "comm/patterns/commands/custom_pattern.h"

namespace tav {

class TVeskConnection;

// The edition table's one command on a connection: custom command 140, whose first data byte
// is the sub-command.
class TZebSrvCollection {
 public:
  static constexpr uint8_t kCommand = 140;

  explicit TZebSrvCollection(TVeskConnection& connection) : command_(connection, kCommand) {}

  const TCustomPattern& Command() const { return command_; }

 private:
  TCustomPattern command_;
};

}  // namespace tav
