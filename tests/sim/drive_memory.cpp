/*
 * Answers a drive's memory commands from two sparse byte maps, RAM and flash, and from tables of
 * parameters, status words and info nodes. Answer locks and picks a handler by the request's first
 * byte; the handlers turn drive addresses into byte offsets through the layout before calling Read
 * or Write, which know nothing of units. Flash commands mark flash as written, which makes the
 * next reset run Boot and so changes the status words and the firmware name in RAM. The public
 * setters and getters lock for themselves, while the private helpers expect the lock to be held.
 */
#include "tests/sim/drive_memory.h"

#include <algorithm>

#include "comm/client/login_telegrams.h"
#include "tests/sim/firmware_image.h"
#include "tests/sim/little_endian.h"
#include "tests/sim/telegram_reply.h"

namespace tav::sim {

namespace {
constexpr size_t kMaxTelegram = 255;
constexpr char kErasedFlash = '\xFF';
constexpr uint8_t kLastMemorySubCode = 0x02;  // parameter requests: 00 ROM, 01 RAM, 02 both
}  // namespace

std::optional<std::string> DriveMemory::Answer(const std::string& request) {
  if (request.empty()) return std::nullopt;
  std::lock_guard guard(lock_);
  const size_t width = layout_.address_width;
  const size_t word = layout_.word_size;
  const auto code = static_cast<uint8_t>(request[0]);
  // Codes 88 and 89 are shared: with a sub-code above 02, or none, the request is not for the
  // memory, and DriveModel answers it from InstanceCommand instead.
  if ((code == 0x88 || code == 0x89) &&
      (request.size() < 2 || static_cast<uint8_t>(request[1]) > kLastMemorySubCode)) {
    return std::nullopt;  // an instance command
  }
  // The codes that write or erase flash. SetFlash does not set this flag, so an image placed by it
  // alone is not booted by a reset.
  if (code == 0x12 || code == 0x23 || code == 0x27 || code == 0x32 || code == 0x33 ||
      code == 0x37) {
    flash_written_ = true;
  }
  switch (code) {
    case 0x03:
      return Status(request);
    case 0x10:
      if (request.size() < 1 + width) return RefusedReply(request, kBadRequest);
      return DoneReply(request, Read(ram_, '\0', layout_.ByteOf(AddressAt(request, 1)), word));
    case 0x11:
    case 0x12:
      if (request.size() < 1 + width + word) return RefusedReply(request, kBadRequest);
      Write(code == 0x11 ? ram_ : flash_, layout_.ByteOf(AddressAt(request, 1)),
            request.substr(1 + width, word));
      return DoneReply(request);
    case 0x13:
      return SetBits(request);
    case 0x20:
      status_words_[0] |= kFirmwareRunning;
      return DoneReply(request);
    case 0x21:
      status_words_[0] &= ~kFirmwareRunning;
      return DoneReply(request);
    case 0x22:
      // The order matters: the firmware stops first, then Boot may change bits 3 to 5, and the
      // restart is decided by what Boot left there. After a failed boot those bits are 0 and the
      // firmware stays stopped.
      status_words_[0] &= ~kFirmwareRunning;
      if (flash_written_) Boot();
      if (restart_after_reset_ && (status_words_[0] & kFirmwareBits)) {
        status_words_[0] |= kFirmwareRunning;
      }
      return DoneReply(request);
    case 0x23:
      return DoneReply(request);
    case 0x25:
      return FindInfoNode(request);
    case 0x26:
      return FirstEmpty(request);
    case 0x27:
      // An empty map is erased flash, since Read fills bytes it does not find with FF.
      flash_.clear();
      return DoneReply(request);
    case 0x30:
      return ReadBlock(ram_, '\0', request);
    case 0x36:
      return ReadBlock(flash_, kErasedFlash, request);
    case 0x31:
      return WriteBlock(ram_, request);
    case 0x32:
    case 0x37:
      return WriteBlock(flash_, request);
    case 0x33:
      return CopyBlock(request);
    case 0x34:
      return GetString(request);
    case 0x35:
      return SetString(request);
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

// Callers check the request's size first, as address_width bytes are taken from position on.
uint32_t DriveMemory::AddressAt(const std::string& request, size_t position) const {
  return ReadLittleEndian(request, position, layout_.address_width);
}

std::string DriveMemory::ReadBlock(const Bytes& memory, char unwritten,
                                   const std::string& request) const {
  const size_t width = layout_.address_width;
  if (request.size() < 2 + width) return RefusedReply(request, kBadRequest);
  const size_t length = static_cast<uint8_t>(request[1 + width]);
  // The reply's code and status take 2 of the 255 bytes, so 253 bytes is the longest read; 254 is
  // refused.
  if (2 + length > kMaxTelegram) return RefusedReply(request, kBadRequest);
  return DoneReply(request, Read(memory, unwritten, layout_.ByteOf(AddressAt(request, 1)), length));
}

// The address, a 0 byte and the length; the reply holds that many bytes of RAM.
std::string DriveMemory::GetString(const std::string& request) const {
  const size_t width = layout_.address_width;
  if (request.size() < 3 + width) return RefusedReply(request, kBadRequest);
  // The length stands one byte further on than in ReadBlock, behind the 0 byte, whose value is not
  // checked.
  const size_t length = static_cast<uint8_t>(request[2 + width]);
  if (2 + length > kMaxTelegram) return RefusedReply(request, kBadRequest);
  return DoneReply(request, Read(ram_, '\0', layout_.ByteOf(AddressAt(request, 1)), length));
}

// The address and the text with its ending 0 byte, which RAM keeps too.
std::string DriveMemory::SetString(const std::string& request) {
  const size_t width = layout_.address_width;
  // Code, address and the ending 0 byte are the least a request can hold, so an empty text is
  // accepted and writes just the 0.
  if (request.size() < 2 + width || request.back() != '\0') {
    return RefusedReply(request, kBadRequest);
  }
  Write(ram_, layout_.ByteOf(AddressAt(request, 1)), request.substr(1 + width));
  return DoneReply(request);
}

// The data has no length field: whatever follows the address is written. A request that ends with
// its address writes nothing and is still answered as done.
std::string DriveMemory::WriteBlock(Bytes& memory, const std::string& request) {
  const size_t width = layout_.address_width;
  if (request.size() < 1 + width) return RefusedReply(request, kBadRequest);
  Write(memory, layout_.ByteOf(AddressAt(request, 1)), request.substr(1 + width));
  return DoneReply(request);
}

// Request: the address, the mask word and the data word; the RAM word at the address takes the
// data's bits where the mask has them.
std::string DriveMemory::SetBits(const std::string& request) {
  const size_t width = layout_.address_width;
  const size_t word = layout_.word_size;
  if (request.size() < 1 + width + 2 * word) return RefusedReply(request, kBadRequest);
  const uint64_t byte = layout_.ByteOf(AddressAt(request, 1));
  std::string value = Read(ram_, '\0', byte, word);
  for (size_t i = 0; i < word; ++i) {
    const auto mask = static_cast<uint8_t>(request[1 + width + i]);
    const auto data = static_cast<uint8_t>(request[1 + width + word + i]);
    // Bits outside the mask keep their RAM value: with F0 in RAM, mask 0F and data 35, F0 stays
    // from the old byte and 05 comes from the data, giving F5.
    value[i] = static_cast<char>((static_cast<uint8_t>(value[i]) & ~mask) | (data & mask));
  }
  Write(ram_, byte, value);
  return DoneReply(request);
}

// Request: the first and the last address; reply: the address of the first data word at or
// after the first that was never written.
std::string DriveMemory::FirstEmpty(const std::string& request) const {
  const size_t width = layout_.address_width;
  if (request.size() < 1 + 2 * width) return RefusedReply(request, kBadRequest);
  uint64_t byte = layout_.ByteOf(AddressAt(request, 1));
  const uint64_t last = layout_.ByteOf(AddressAt(request, 1 + width));
  // Emptiness is judged by content, so a word written as all FF counts as empty too. The word at
  // the last address is not examined: when all words before it hold data, the search ends there
  // and that address is the answer.
  while (byte < last && Read(flash_, kErasedFlash, byte, layout_.word_size) !=
                            std::string(layout_.word_size, kErasedFlash)) {
    byte += layout_.word_size;
  }
  std::string address;
  // The search ran in bytes, so the result goes back to the layout's units before it is sent, low
  // byte first: 0x080010 in three bytes is 10 00 08.
  const uint32_t found = layout_.AddressOf(byte);
  for (size_t i = 0; i < width; ++i) address += static_cast<char>(found >> (8 * i) & 0xFF);
  return DoneReply(request, address);
}

// Request: the RAM address, the flash address and the length in bytes (16-bit).
std::string DriveMemory::CopyBlock(const std::string& request) {
  const size_t width = layout_.address_width;
  if (request.size() < 3 + 2 * width) return RefusedReply(request, kBadRequest);
  const size_t length = ReadLittleEndian(request, 1 + 2 * width, 2);
  // RAM that was never written is copied as 00 bytes, which then occupy flash and no longer count
  // as empty for FirstEmpty.
  Write(flash_, layout_.ByteOf(AddressAt(request, 1 + width)),
        Read(ram_, '\0', layout_.ByteOf(AddressAt(request, 1)), length));
  return DoneReply(request);
}

// Request: the memory sub-code, the UPID low byte first and, for a text, its largest size.
std::string DriveMemory::ReadParameter(const std::string& request, bool text) {
  // A text read needs a fifth byte, its largest size; a plain read ends with the UPID.
  if (request.size() < (text ? 5u : 4u)) return RefusedReply(request, kBadRequest);
  const auto upid = static_cast<uint16_t>(ReadLittleEndian(request, 2, 2));
  if (const std::optional<uint8_t> status = TakeParameterError(upid)) {
    return RefusedReply(request, *status);
  }
  // Runs before the lookup, so that a value the hook derives, or a parameter it adds, is what this
  // read finds. A request refused by an injected error returns earlier and does not reach the
  // hook.
  if (parameter_hook_) parameter_hook_(parameters_, upid, false);
  auto found = parameters_.find(upid);
  if (found == parameters_.end()) return RefusedReply(request, kUnknownParameter);
  if (!text) return DoneReply(request, found->second);
  const size_t max_size = static_cast<uint8_t>(request[4]);
  std::string value = found->second.substr(0, max_size);
  // The ending 0 byte is sent when there is room for it: "ABC" with a largest size of 4 goes out
  // as three letters and a 0, with 3 as the letters alone.
  if (value.size() < max_size) value += '\0';
  return DoneReply(request, value);
}

// Request: the memory sub-code, the UPID low byte first, the value; a text ends before a 0 byte.
std::string DriveMemory::WriteParameter(const std::string& request, bool text) {
  if (request.size() < 4) return RefusedReply(request, kBadRequest);
  const auto upid = static_cast<uint16_t>(ReadLittleEndian(request, 2, 2));
  if (const std::optional<uint8_t> status = TakeParameterError(upid)) {
    return RefusedReply(request, *status);
  }
  auto found = parameters_.find(upid);
  // A write does not create a parameter; it has to exist already, through SetParameter or the
  // hook.
  if (found == parameters_.end()) return RefusedReply(request, kUnknownParameter);
  std::string value = request.substr(4);
  // Without a 0 byte find returns npos, and substr then keeps the whole text.
  if (text) value = value.substr(0, value.find('\0'));
  found->second = value;
  if (parameter_hook_) parameter_hook_(parameters_, found->first, true);
  return DoneReply(request);
}

std::optional<uint8_t> DriveMemory::TakeParameterError(uint16_t upid) {
  auto errors = parameter_errors_.find(upid);
  if (errors == parameter_errors_.end()) return std::nullopt;
  const uint8_t status = errors->second.status;
  // With a count of 2 the first refusal leaves 1 and the second removes the entry, so the third
  // request goes through.
  if (--errors->second.count <= 0) parameter_errors_.erase(errors);
  return status;
}

std::string DriveMemory::Status(const std::string& request) {
  // A planted poll status hides the status words without changing them; they are sent again once
  // the count is used up.
  if (poll_status_count_ > 0) {
    --poll_status_count_;
    return RefusedReply(request, poll_status_);
  }
  std::string words;
  for (uint16_t status_word : status_words_) {
    // Low byte first: 0x4008, running and booted, is sent as 08 40.
    words += {static_cast<char>(status_word & 0xFF), static_cast<char>(status_word >> 8)};
  }
  return DoneReply(request, words);
}

void DriveMemory::Boot() {
  flash_written_ = false;
  const uint64_t base = layout_.ByteOf(layout_.flash_base);
  const std::string header = Read(flash_, kErasedFlash, base, FirmwareImage::kHeaderSize);
  std::optional<std::string> name;
  // The header tells how long the body is, so it is read alone first and the whole image after it.
  // The name stays unset if either the length or the whole image is not accepted.
  if (const std::optional<uint32_t> length = FirmwareImage::BodyLength(header)) {
    name = FirmwareImage::NameOfWhole(
        Read(flash_, kErasedFlash, base, FirmwareImage::kHeaderSize + *length));
  }
  // Written in both outcomes, so the name of an earlier image does not outlive a failed boot.
  Write(ram_, layout_.ByteOf(FirmwareNameAddress(layout_.version)),
        name.value_or(std::string(FirmwareImage::kNameSize, kErasedFlash)));
  if (name) {
    status_words_[0] |= kFirmwareBooted;
  } else {
    status_words_[0] &= ~kFirmwareBits;
  }
}

std::string DriveMemory::FindInfoNode(const std::string& request) const {
  const size_t width = layout_.address_width;
  if (request.size() < 2 + width) return RefusedReply(request, kBadRequest);
  const auto kind = static_cast<uint8_t>(request[1 + width]);
  // The map is ordered by address, so the first node of the kind met is the nearest. A node at the
  // requested address itself matches; to go on to the next one, the request must name a higher
  // address.
  for (auto node = info_nodes_.lower_bound(AddressAt(request, 1)); node != info_nodes_.end();
       ++node) {
    if (node->second.kind != kind) continue;
    std::string found;
    for (size_t i = 0; i < width; ++i) found += static_cast<char>(node->first >> (8 * i) & 0xFF);
    const uint16_t size = node->second.size;
    return DoneReply(request, found + static_cast<char>(kind) + static_cast<char>(size & 0xFF) +
                             static_cast<char>(size >> 8));
  }
  return RefusedReply(request, kNoInfoNode);
}

std::string DriveMemory::Read(const Bytes& memory, char unwritten, uint64_t byte, size_t count) {
  // Starts with the unwritten value everywhere and lays the stored bytes over it. Reading 4 bytes
  // of flash from 0x100 when just 0x102 holds 5A gives FF FF 5A FF.
  std::string bytes(count, unwritten);
  for (auto found = memory.lower_bound(byte); found != memory.end() && found->first < byte + count;
       ++found) {
    bytes[found->first - byte] = found->second;
  }
  return bytes;
}

void DriveMemory::Write(Bytes& memory, uint64_t byte, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) memory[byte + i] = bytes[i];
}

void DriveMemory::SetLayout(const DriveLayout& layout) {
  std::lock_guard guard(lock_);
  layout_ = layout;
}

void DriveMemory::SetRam(uint32_t address, const std::string& bytes, uint64_t offset) {
  std::lock_guard guard(lock_);
  // The offset is added after the conversion because it counts bytes: in the "Words" layout
  // address 0x100 with offset 1 is byte 0x201, the second byte of that word.
  Write(ram_, layout_.ByteOf(address) + offset, bytes);
}

std::string DriveMemory::Ram(uint32_t address, size_t count, uint64_t offset) const {
  std::lock_guard guard(lock_);
  return Read(ram_, '\0', layout_.ByteOf(address) + offset, count);
}

void DriveMemory::SetFlash(uint32_t address, const std::string& bytes) {
  std::lock_guard guard(lock_);
  Write(flash_, layout_.ByteOf(address), bytes);
}

std::string DriveMemory::Flash(uint32_t address, size_t count) const {
  std::lock_guard guard(lock_);
  return Read(flash_, kErasedFlash, layout_.ByteOf(address), count);
}

void DriveMemory::SetParameter(uint16_t upid, const std::string& value) {
  std::lock_guard guard(lock_);
  parameters_[upid] = value;
}

std::string DriveMemory::Parameter(uint16_t upid) const {
  std::lock_guard guard(lock_);
  const auto found = parameters_.find(upid);
  return found == parameters_.end() ? std::string() : found->second;
}

void DriveMemory::SetParameterErrors(uint16_t upid, uint8_t status, int count) {
  std::lock_guard guard(lock_);
  // A count of 0 or less is ignored and leaves errors set earlier in place.
  if (count > 0) parameter_errors_[upid] = {status, count};
}

void DriveMemory::SetFirmwareName(const std::string& name) {
  std::lock_guard guard(lock_);
  std::string padded = name.substr(0, FirmwareImage::kNameSize);
  padded.resize(FirmwareImage::kNameSize, ' ');
  Write(ram_, layout_.ByteOf(FirmwareNameAddress(layout_.version)), padded);
}

void DriveMemory::SetStatusWords(const std::array<uint16_t, 4>& words) {
  std::lock_guard guard(lock_);
  status_words_ = words;
}

std::array<uint16_t, 4> DriveMemory::StatusWords() const {
  std::lock_guard guard(lock_);
  return status_words_;
}

void DriveMemory::SetPollStatus(uint8_t status, int count) {
  std::lock_guard guard(lock_);
  poll_status_ = status;
  poll_status_count_ = count;
}

void DriveMemory::SetRestartAfterReset(bool restart) {
  std::lock_guard guard(lock_);
  restart_after_reset_ = restart;
}

void DriveMemory::AddInfoNode(uint32_t address, uint8_t kind, const std::string& bytes) {
  std::lock_guard guard(lock_);
  Write(ram_, layout_.ByteOf(address), bytes);
  // Keyed by the drive address, not the byte offset, so FindInfoNode can compare it directly with
  // the address in a request.
  info_nodes_[address] = {kind, static_cast<uint16_t>(bytes.size())};
}

// The hook runs while lock_ is held, and the mutex is not recursive: a hook must work on the map
// it is given and not call this object's locking methods.
void DriveMemory::SetParameterHook(ParameterHook hook) {
  std::lock_guard guard(lock_);
  parameter_hook_ = std::move(hook);
}

}  // namespace tav::sim
