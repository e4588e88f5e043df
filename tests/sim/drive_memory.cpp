#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {
constexpr size_t kAddressWidth = 3;
constexpr size_t kWordSize = 2;
constexpr size_t kMaxTelegram = 255;
constexpr char kErasedFlash = '\xFF';

uint32_t LittleEndian(const std::string& bytes, size_t position, size_t count) {
  uint32_t value = 0;
  for (size_t i = count; i > 0; --i) {
    value = value << 8 | static_cast<uint8_t>(bytes[position + i - 1]);
  }
  return value;
}

std::string Done(const std::string& request, const std::string& data = "") {
  return request.substr(0, 1) + '\0' + data;
}

std::string Refused(const std::string& request, uint8_t status) {
  return request.substr(0, 1) + static_cast<char>(status);
}
}  // namespace

std::optional<std::string> DriveMemory::Answer(const std::string& request) {
  if (request.empty()) return std::nullopt;
  std::lock_guard guard(lock_);
  switch (static_cast<uint8_t>(request[0])) {
    case 0x03: {
      std::string words;
      for (uint16_t word : status_words_) {
        words += {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
      }
      return Done(request, words);
    }
    case 0x10:
      if (request.size() < 1 + kAddressWidth) return Refused(request, kBadRequest);
      return Done(request, Read(ram_, '\0', LittleEndian(request, 1, kAddressWidth), kWordSize));
    case 0x11:
      if (request.size() < 1 + kAddressWidth + kWordSize) return Refused(request, kBadRequest);
      Write(ram_, LittleEndian(request, 1, kAddressWidth),
            request.substr(1 + kAddressWidth, kWordSize));
      return Done(request);
    case 0x30:
      return ReadBlock(ram_, '\0', request);
    case 0x36:
      return ReadBlock(flash_, kErasedFlash, request);
    case 0x31:
      return WriteBlock(ram_, request);
    case 0x32:
    case 0x37:
      return WriteBlock(flash_, request);
    case 0x88:
      return ReadParameter(request, false);
    case 0x15:
      return ReadParameter(request, true);
    case 0x89:
      return WriteParameter(request, false);
    case 0x16:
      return WriteParameter(request, true);
    default:
      return std::nullopt;
  }
}

std::string DriveMemory::ReadBlock(const Bytes& memory, char unwritten,
                                   const std::string& request) const {
  if (request.size() < 2 + kAddressWidth) return Refused(request, kBadRequest);
  const size_t length = static_cast<uint8_t>(request[1 + kAddressWidth]);
  if (2 + length > kMaxTelegram) return Refused(request, kBadRequest);
  return Done(request, Read(memory, unwritten, LittleEndian(request, 1, kAddressWidth), length));
}

std::string DriveMemory::WriteBlock(Bytes& memory, const std::string& request) {
  if (request.size() < 1 + kAddressWidth) return Refused(request, kBadRequest);
  Write(memory, LittleEndian(request, 1, kAddressWidth), request.substr(1 + kAddressWidth));
  return Done(request);
}

// Request: the memory sub-code, the UPID low byte first and, for a text, its largest size.
std::string DriveMemory::ReadParameter(const std::string& request, bool text) const {
  if (request.size() < (text ? 5u : 4u)) return Refused(request, kBadRequest);
  auto found = parameters_.find(static_cast<uint16_t>(LittleEndian(request, 2, 2)));
  if (found == parameters_.end()) return Refused(request, kUnknownParameter);
  if (!text) return Done(request, found->second);
  const size_t max_size = static_cast<uint8_t>(request[4]);
  std::string value = found->second.substr(0, max_size);
  if (value.size() < max_size) value += '\0';
  return Done(request, value);
}

// Request: the memory sub-code, the UPID low byte first, the value; a text ends before a 0 byte.
std::string DriveMemory::WriteParameter(const std::string& request, bool text) {
  if (request.size() < 4) return Refused(request, kBadRequest);
  auto found = parameters_.find(static_cast<uint16_t>(LittleEndian(request, 2, 2)));
  if (found == parameters_.end()) return Refused(request, kUnknownParameter);
  std::string value = request.substr(4);
  if (text) value = value.substr(0, value.find('\0'));
  found->second = value;
  return Done(request);
}

std::string DriveMemory::Read(const Bytes& memory, char unwritten, uint32_t address,
                              size_t count) {
  std::string bytes(count, unwritten);
  for (size_t i = 0; i < count; ++i) {
    auto found = memory.find(address + static_cast<uint32_t>(i));
    if (found != memory.end()) bytes[i] = found->second;
  }
  return bytes;
}

void DriveMemory::Write(Bytes& memory, uint32_t address, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) memory[address + static_cast<uint32_t>(i)] = bytes[i];
}

void DriveMemory::SetRam(uint32_t address, const std::string& bytes) {
  std::lock_guard guard(lock_);
  Write(ram_, address, bytes);
}

void DriveMemory::SetParameter(uint16_t upid, const std::string& value) {
  std::lock_guard guard(lock_);
  parameters_[upid] = value;
}

void DriveMemory::SetStatusWords(const std::array<uint16_t, 4>& words) {
  std::lock_guard guard(lock_);
  status_words_ = words;
}

}  // namespace tav::sim
