/*
 * Unpacks a status answer into a TZebStatusBlock through one shared cursor, so the order of the
 * reads is itself the layout: 2 + 3*4 + 4*2 + 4 + 2 = 28 bytes.
 */
#include "edition/service/zeb_status_block.h"

#include "edition/table/zeb_bytes.h"

namespace tav {

namespace {
constexpr int32_t kPositionStep = 100;
constexpr char kWhat[] = "TZebStatusBlock";
}  // namespace

TZebStatusBlock TZebStatusBlock::Decode(const std::string& answer) {
  size_t at = 0;
  const auto read = [&](int count) { return ReadIntLE(answer, at, count, kWhat); };
  // Ties go to the even multiple: a raw 1250 becomes 1200, while 1350 becomes 1400.
  const auto position = [&] { return RoundToMultiple(static_cast<int32_t>(read(4)), kPositionStep); };
  TZebStatusBlock status;
  status.ControllerState = static_cast<uint16_t>(read(2));
  status.TargetPos = position();
  status.DemandPos = position();
  status.ActualPos = position();
  status.ActualCmd = static_cast<uint16_t>(read(2));
  status.StatusFlags = static_cast<uint16_t>(read(2));
  status.IOState = static_cast<uint16_t>(read(2));
  status.InfoCode = static_cast<uint16_t>(read(2));
  status.CycleTime = static_cast<uint32_t>(read(4));
  status.ExtFlags = static_cast<uint16_t>(read(2));
  return status;
}

}  // namespace tav
