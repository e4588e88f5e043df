#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tests/sim/drive_layout.h"

namespace tav::sim {

// What a simulated drive's memory commands read and write: RAM and flash in the layout of the
// drive's version answer, parameters by UPID, the four status words (the status word and three
// identity words) and the info nodes in RAM. Unwritten RAM reads 00, unwritten flash FF.
// Thread-safe.
class DriveMemory {
 public:
  // Statuses of the simulator's replies besides 0 (done).
  static constexpr uint8_t kBadRequest = 0x02;        // too short for its layout, or too long
  static constexpr uint8_t kUnknownParameter = 0xC0;  // no parameter with that UPID, as drives say
  static constexpr uint8_t kNoInfoNode = 0x04;        // no further node of the kind
  static constexpr uint16_t kFirmwareRunning = 0x4000;  // bit 14 of the status word
  static constexpr uint16_t kFirmwareBooted = 0x0008;   // bit 3: a whole image was booted
  static constexpr uint16_t kFirmwareBits = 0x0038;     // bits 3 to 5, cleared by a failed boot

  // The memory commands: get status (03), get and set word (10, 11), set a flash word (12), set
  // the bits of a RAM word that a mask selects (13), string parameters by UPID (15, 16), start the firmware (20, sets kFirmwareRunning), stop or
  // reset it (21, 22, clear it; a reset after flash was written boots, see Boot), erase a flash sector or all flash (23, 27), find an info node
  // (25), the first empty flash address (26), block reads of RAM and flash (30, 36), block writes
  // of RAM, flash and the enciphered flash area (31, 32, 37), copy RAM to flash (33), get and set
  // a text in RAM (34, 35), parameters by UPID (88, 89 with the memory sub-codes 00 to 02).
  static constexpr std::array<uint8_t, 24> kCodes = {
      0x03, 0x10, 0x11, 0x12, 0x13, 0x15, 0x16, 0x20, 0x21, 0x22, 0x23, 0x25,
      0x26, 0x27, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x88, 0x89};

  // The reply to a request of a memory command; nothing for other requests.
  std::optional<std::string> Answer(const std::string& request);

  // Set before memory is written: what is written lies where the layout of its write put it.
  void SetLayout(const DriveLayout& layout);
  // Bytes from a drive address on, or from the byte offset bytes after it: an address counts
  // the layout's units, an offset bytes.
  void SetRam(uint32_t address, const std::string& bytes, uint64_t offset = 0);
  std::string Ram(uint32_t address, size_t count, uint64_t offset = 0) const;
  void SetFlash(uint32_t address, const std::string& bytes);
  std::string Flash(uint32_t address, size_t count) const;
  // Parameters exist once set; their values are byte strings, texts for string parameters.
  void SetParameter(uint16_t upid, const std::string& value);
  std::string Parameter(uint16_t upid) const;  // empty for a parameter that does not exist
  // The next count reads or writes of the parameter (88, 15, 89, 16) are refused with the status.
  void SetParameterErrors(uint16_t upid, uint8_t status, int count);
  // The firmware's name in RAM at its address for the layout's generation, where the connection
  // reads it: 32 bytes, padded with blanks.
  void SetFirmwareName(const std::string& name);
  void SetStatusWords(const std::array<uint16_t, 4>& words);
  std::array<uint16_t, 4> StatusWords() const;
  // The next count status requests are answered with the status alone.
  void SetPollStatus(uint8_t status, int count);
  // A reset starts the firmware again, as a drive does after booting, unless the boot failed;
  // off unless set.
  void SetRestartAfterReset(bool restart);
  // Writes a node's bytes into RAM at the address, where the find request (25) finds it by its
  // kind: the request's address and kind are answered with the address, the kind and the size
  // in bytes (16-bit) of the first node of the kind at or after the address, or kNoInfoNode.
  void AddInfoNode(uint32_t address, uint8_t kind, const std::string& bytes);

  // Called under the memory's lock before a parameter read (88, 15) is answered and after a
  // parameter write (89, 16) is stored, with the parameters, so that a model of the drive's
  // operation keeps the values it derives current.
  using ParameterHook =
      std::function<void(std::map<uint16_t, std::string>& parameters, uint16_t upid, bool written)>;
  void SetParameterHook(ParameterHook hook);

 private:
  using Bytes = std::map<uint64_t, char>;

  std::string ReadBlock(const Bytes& memory, char unwritten, const std::string& request) const;
  std::string WriteBlock(Bytes& memory, const std::string& request);
  std::string SetBits(const std::string& request);
  std::string FirstEmpty(const std::string& request) const;
  std::string CopyBlock(const std::string& request);
  std::string GetString(const std::string& request) const;
  std::string SetString(const std::string& request);
  std::string Status(const std::string& request);
  // Boots the FirmwareImage at the flash base: when it is whole, its name goes to the firmware
  // name's address of the layout's generation and kFirmwareBooted is set; otherwise that name is
  // erased (FF) and kFirmwareBits are cleared.
  void Boot();
  std::string FindInfoNode(const std::string& request) const;
  std::string ReadParameter(const std::string& request, bool text);
  std::string WriteParameter(const std::string& request, bool text);
  // The status of an injected error of the parameter, counted down; none when it has none left.
  std::optional<uint8_t> TakeParameterError(uint16_t upid);
  uint32_t AddressAt(const std::string& request, size_t position) const;
  static std::string Read(const Bytes& memory, char unwritten, uint64_t byte, size_t count);
  static void Write(Bytes& memory, uint64_t byte, const std::string& bytes);

  mutable std::mutex lock_;
  DriveLayout layout_;
  Bytes ram_;
  Bytes flash_;
  bool flash_written_ = false;  // since the last boot
  std::map<uint16_t, std::string> parameters_;
  ParameterHook parameter_hook_;
  struct ParameterErrors {
    uint8_t status;
    int count;
  };
  std::map<uint16_t, ParameterErrors> parameter_errors_;
  std::array<uint16_t, 4> status_words_{};
  bool restart_after_reset_ = false;
  uint8_t poll_status_ = 0;
  int poll_status_count_ = 0;
  struct InfoNode {
    uint8_t kind;
    uint16_t size;
  };
  std::map<uint32_t, InfoNode> info_nodes_;  // by address
};

}  // namespace tav::sim
