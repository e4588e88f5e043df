#pragma once

#include <cstdint>
#include <string>

#include "comm/can/can_adapter.h"

namespace tav {

// The steps that start an adapter, in their order.
enum TCanStartStep : uint8_t {
  ssBoardInitialization,
  ssResetBoard,
  ssResetChip,
  ssChipInitialization,
  ssSetOutputControl,
  ssSetAcceptance,
  ssEnableFifo,
  ssStartChip,
};

// "<step> ok" (the acceptance has its own line, CanAcceptanceText), or why the step failed.
std::string CanStepText(TCanStartStep step, int32_t result);
std::string CanAcceptanceText(uint32_t extended_code, uint32_t extended_mask);
// The line of an event that a read gave; empty for results that are not reported. Data bytes
// from shown on appear as "**".
std::string CanEventText(int32_t result, const TCanEvent& event, int32_t shown = kCanMaxData);
// The line of a frame sent; data bytes from shown on appear as "**".
std::string CanSendText(uint32_t ident, const uint8_t* data, int32_t count, bool ok,
                        int32_t shown = kCanMaxData);

}  // namespace tav
