#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tav::sim {

class DriveMemory;

// The edition controller's position table behind custom command 140 (8Ch), whose first data
// byte is a sub-command: 01h header, 02h entry, 03h status, 04h control word, 06h motor data
// read; 11h header, 12h entry, 14h control word, 15h sequence write; 20h start of a command, 22h
// jog. The drive announces "in position" with the unsolicited message 141 (8Dh). Numbers are
// little-endian. The table lies in the drive's RAM from kAddress on: the header image, then the
// entries as 02h answers them, as many as the header counts; a block write there changes the
// table as 11h and 12h do. Thread-safe; the message goes out through OnEvent outside the lock.
class DriveZebTable {
 public:
  static constexpr uint32_t kAddress = 0x260000;
  static constexpr uint8_t kCommand = 140;
  static constexpr uint8_t kMessage = 141;
  static constexpr uint8_t kBadRequest = 0x02;
  static constexpr uint8_t kNoAnswer = 0;  // a fault that leaves the request unanswered
  static constexpr int kHeaderSize = 40;
  static constexpr int kEntrySize = 40;  // type, caption and data as 02h answers them
  static constexpr int kMaxEntries = 256;
  static constexpr int kSequenceSlots = 33;

  explicit DriveZebTable(DriveMemory& memory) : memory_(memory) {}

  struct Header {
    uint16_t version = 1;
    std::string name;
    uint16_t voltage = 0;
    uint32_t payload = 0;
    int16_t orientation = 0;
    uint32_t ext_force = 0;
    uint16_t p_gain = 0, d_gain = 0, i_gain = 0;
  };
  // The 28 bytes that 03h answers.
  struct Status {
    uint16_t controller_state = 0;
    int32_t target_pos = 0, demand_pos = 0, actual_pos = 0;
    uint16_t actual_cmd = 0xFFFF;
    uint16_t status_flags = 0;  // bit 0 in position, 1 homed, 2 command active
    uint16_t io_state = 0;
    uint16_t info_code = 0;
    uint32_t cycle_time = 0;
    uint16_t ext_flags = 0;
  };

  // The header image of a header; its command count is given apart.
  static std::string HeaderImage(const Header& header, uint16_t count);
  // An entry as 02h answers it: type code, caption padded to 16 bytes, position, extra payload or
  // press force, speed percent, zero bytes to kEntrySize.
  static std::string EntryImage(uint16_t type, const std::string& caption, int32_t value = 0,
                                int32_t extra = 0, uint16_t speed = 0);
  static std::string StatusImage(const Status& status);

  std::optional<std::string> Answer(const std::string& request);

  // The table: the header and its entries (at most kMaxEntries, the header's count).
  void SetTable(const Header& header, const std::vector<std::string>& entries);
  // A table of 256 commands: entries 1 to 3 move absolute, relative and press, entry 2 running
  // (state 8, homed, PC control), the others "NOP".
  void Preset();
  void SetStatus(const Status& status);
  void SetMotorData(uint16_t force_const, uint16_t phase_res, uint16_t max_current);
  void SetControlWord(uint16_t word);

  // Faults: the next count requests of the sub-command are answered with the status alone, or
  // not at all for kNoAnswer; a read sub-command answered with the data given until cleared.
  void Fail(uint8_t sub_code, uint8_t status, int count = 1);
  // Every fault that has not come yet is dropped: a silent drive leaves its faults waiting.
  void ClearFaults();
  void SetAnswer(uint8_t sub_code, const std::string& data);
  void ClearAnswers();

  // Sends message 141 with the 16-bit value.
  void SendMessage(uint16_t value);

  // The save to flash (the command table's save, custom command 148 with 08h): the flash then
  // holds the header image and the entries as they are now. Flash() gives them one after the
  // other, empty before the first save.
  void SaveToFlash();
  std::string Flash() const;

  std::string HeaderImage() const;
  std::string Entry(int number) const;  // 1-based; empty outside the table
  int EntryCount() const;
  uint16_t ControlWord() const;
  std::vector<uint16_t> Sequence() const;
  std::vector<uint16_t> StartedCommands() const;
  std::vector<int32_t> Jogs() const;

  std::function<void(const std::string& telegram)> OnEvent;

 private:
  std::string Run(const std::string& request);
  // Under the lock: the table in RAM.
  int Count() const;
  void SetHeader(const std::string& header);
  void SetEntry(int number, const std::string& image);
  std::string EntryAt(int number) const;

  DriveMemory& memory_;
  mutable std::mutex lock_;
  Status status_;
  uint16_t control_word_ = 0;
  std::string motor_data_ = std::string(6, '\0');
  std::vector<uint16_t> sequence_ = std::vector<uint16_t>(kSequenceSlots, 0);
  std::string flash_;
  std::vector<uint16_t> started_;
  std::vector<int32_t> jogs_;
  struct Fault {
    uint8_t status;
    int count;
  };
  std::map<uint8_t, Fault> faults_;
  std::map<uint8_t, std::string> answers_;
};

}  // namespace tav::sim
