// Fuzz target: any bytes as the frames that four nodes send, each frame three bytes (node,
// count of frames still to follow, data length) and up to eight data bytes. Every telegram put
// together has 1 to 255 bytes, and every byte of a node's frames is delivered, dropped or still
// waiting.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/can/can_collector.h"

namespace {

using namespace tav;

constexpr size_t kNodes = 4;

struct TNode {
  TCanCollector collector;
  size_t taken = 0;
  size_t delivered = 0;
  size_t dropped = 0;
  bool complete = false;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<TNode, kNodes> nodes;
  size_t at = 0;
  while (at + 3 <= size) {
    TNode& node = nodes[data[at] % kNodes];
    const auto following = static_cast<uint8_t>(data[at + 1] & 0x1F);
    const size_t length = std::min({size_t{data[at + 2] & 0x0Fu}, size_t{8}, size - at - 3});
    at += 3;
    const TCanCollector::TOutcome outcome = node.collector.Take(following, data + at, length);
    at += length;
    node.taken += length;
    node.dropped += outcome.Dropped;
    node.complete = outcome.Complete;
    Check(!outcome.TooLong || outcome.GaveUp);
    if (outcome.Complete) {
      const std::string& telegram = node.collector.Telegram();
      Check(!telegram.empty() && telegram.size() <= TCanCollector::kMaxTelegram);
      node.delivered += telegram.size();
    }
  }
  for (const TNode& node : nodes) {
    const size_t waiting = node.complete ? 0 : node.collector.Telegram().size();
    Check(node.taken == node.delivered + node.dropped + waiting);
  }
  return 0;
}
