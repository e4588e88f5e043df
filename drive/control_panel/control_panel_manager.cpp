/*
 * Converts motion command values between text, numbers and the drive's little-endian bytes, and
 * names the drive's main states. The conversions are static and keep no state, so a caller can use
 * them without an instance; an instance only owns the view factory. Packing and reading are
 * counterparts, but packing counts byte offsets from 0 and the readers count positions from 1.
 */
#include "drive/control_panel/control_panel_manager.h"

#include <iterator>
#include <utility>

#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

TControlPanelManager* ControlPanelManager = nullptr;

namespace {

// Goes from the highest byte down, shifting the earlier ones up: bytes 34h 12h read at p = 1 with
// size 2 give 1234h.
uint64_t ReadLittleEndian(const std::string& bytes, int32_t p, int32_t size) {
  uint64_t value = 0;
  for (int32_t i = size - 1; i >= 0; --i) {
    // Computed in 64 bits, so that a p at the limits of its type cannot overflow before the range
    // check.
    const int64_t at = int64_t{p} - 1 + i;
    const uint8_t byte =
        at >= 0 && at < static_cast<int64_t>(bytes.size()) ? static_cast<uint8_t>(bytes[at]) : 0;
    value = (value << 8) | byte;
  }
  return value;
}

}  // namespace

TControlPanelManager::TControlPanelManager(std::unique_ptr<TApplicationViewFactory> view_factory)
    : view_factory_(std::move(view_factory)) {}

TControlPanelManager::~TControlPanelManager() = default;

std::string TControlPanelManager::GetStateName(uint32_t state_word) {
  static const char* const kNames[] = {"Not Ready to Switch On",
                                       "Switch On Disabled",
                                       "Ready to Switch On",
                                       "Setup Error",
                                       "Error",
                                       "HW Tests",
                                       "Ready to Operate",
                                       nullptr,
                                       "Operation Enabled",
                                       "Homing",
                                       "Clearance Check",
                                       "Going To Initial Position",
                                       "Aborting",
                                       "Freezing",
                                       "Quick Stop(Error Behavior)",
                                       "Going To Position",
                                       "Jogging +",
                                       "Jogging -",
                                       "Linearization",
                                       "Phase Search",
                                       "Special Mode"};
  // A state word of 0800h holds state 8, "Operation Enabled"; state 7 has no name and gives "7".
  const uint32_t state = (state_word >> 8) & 0xFFFF;
  if (state < std::size(kNames) && kNames[state]) return kNames[state];
  return std::to_string(state);
}

std::string TControlPanelManager::ValueToHexText(int32_t par_type, int64_t value) {
  // Going through unsigned bits gives negative values in two's complement: -1 as a 16-bit type
  // becomes "FFFFh".
  const auto bits = static_cast<uint64_t>(value);
  switch (par_type) {
    case mpSInt32:
    case mpUInt32:
      return Format("%.8Xh", static_cast<uint32_t>(bits));
    case mpSInt16:
    case mpUInt16:
      return Format("%.4Xh", static_cast<uint32_t>(bits & 0xFFFF));
    default:
      return "h";
  }
}

int64_t TControlPanelManager::TextToInt64(const std::string& text) { return StrToInt64(text); }

int64_t TControlPanelManager::TextToTypedValue(int32_t par_type, const std::string& text) {
  const int64_t value = TextToInt64(text);
  // The narrowing cast drops the upper bits and the signed type extends the sign: "$FFFF" as
  // mpSInt16 becomes -1. Unsigned types are returned as converted, without a cut to their width.
  if (par_type == mpSInt32) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (par_type == mpSInt16) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return value;
}

std::string TControlPanelManager::PackParameterBytes(const std::vector<TMotionCmdParValue>& values,
                                                     size_t length) {
  std::string bytes(length, '\0');
  if (values.empty()) return bytes;
  // The first value sets the origin, so offsets 4 and 8 are written at bytes 0 and 4. Definition
  // is dereferenced here and must not be null.
  const int64_t first = values.front().Definition->ByteOffset;
  for (const TMotionCmdParValue& value : values) {
    const int64_t at = value.Definition->ByteOffset - first;
    const auto bits = static_cast<uint64_t>(value.Value);
    for (int32_t i = 0; i < value.Definition->GetByteSize(); ++i) {
      // The check is made per byte, so a value that starts before the block or runs past its end
      // keeps the part that fits.
      if (at + i >= 0 && at + i < static_cast<int64_t>(length)) {
        bytes[static_cast<size_t>(at + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
      }
    }
  }
  return bytes;
}

int64_t TControlPanelManager::ReadSInt16(const std::string& bytes, int32_t p) {
  // The cast to 16 bits makes bit 15 the sign: FFFEh is read as -2.
  return static_cast<int16_t>(ReadLittleEndian(bytes, p, 2));
}

int64_t TControlPanelManager::ReadUInt16(const std::string& bytes, int32_t p) {
  return static_cast<int64_t>(ReadLittleEndian(bytes, p, 2));
}

int64_t TControlPanelManager::ReadSInt32(const std::string& bytes, int32_t p) {
  return static_cast<int32_t>(ReadLittleEndian(bytes, p, 4));
}

int64_t TControlPanelManager::ReadUInt32(const std::string& bytes, int32_t p) {
  return static_cast<int64_t>(ReadLittleEndian(bytes, p, 4));
}

int64_t TControlPanelManager::ReadTyped(int32_t par_type, const std::string& bytes, int32_t p) {
  switch (par_type) {
    case mpSInt32:
      return ReadSInt32(bytes, p);
    case mpSInt16:
      return ReadSInt16(bytes, p);
    case mpUInt16:
      return ReadUInt16(bytes, p);
    // A type not named above is read as an unsigned 32-bit value, where ValueToHexText gives no
    // digits for it.
    default:
      return ReadUInt32(bytes, p);
  }
}

}  // namespace tav
