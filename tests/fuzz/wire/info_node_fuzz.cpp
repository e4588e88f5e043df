// Fuzz target: any bytes as an info node read from a drive; the first byte picks the layout. A
// node shorter than its fixed fields is refused with a program exception; any other gives its
// fields, and a name of at most 62 bytes without a zero byte, taken from where the layout puts
// it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/info/info_node_item.h"
#include "runtime/exception.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tav::TInfoNodeItem;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const TInfoNodeItem node(bytes, data[0]);
    Check(bytes.size() >= TInfoNodeItem::kMinSize);
    node.GetNodeType();
    node.GetNumber();
    node.GetStartAddress();
    const std::string name = node.GetName();
    Check(name.size() <= 62 && name.find('\0') == std::string::npos);
    const size_t offset = node.Layout() == 0 ? 74 : 76;
    Check(name.empty() || bytes.compare(offset, name.size(), name) == 0);
  } catch (const tav::Exception&) {
    Check(bytes.size() < TInfoNodeItem::kMinSize);
  }
  return 0;
}
