#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/drive_layout.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/drive_scope.h"
#include "tests/sim/drive_rings.h"
#include "tests/sim/drive_zeb_table.h"

namespace tav::sim {

// A simulated drive without any transport: takes one request telegram and gives its reply
// telegrams, none when the drive stays silent. Keeps every request for assertions.
// Thread-safe: a transport answers on its own thread while a test configures and inspects it.
// It knows from the start the version request and the login (01, answered with the version
// answer of its layout), the logout (02), the instance commands (88 10, 89 06 to 09: a text,
// "Instance <argument>" for 88 10, else empty), the erase of memory (89 0A) and the saves to
// flash (90, 94; 94 08 also saves the position table of its DriveZebTable), all done, the memory
// commands of its DriveMemory, the firmware's start, stop and reset among them, the oscilloscope
// commands of its DriveScope (132 to 134) and the ring command 04h of its DriveRings and the
// edition's position table (140) of its DriveZebTable.
class DriveModel {
 public:
  // Gives the reply to one request of its command code, or nothing for silence.
  using Command = std::function<std::optional<std::string>(const std::string& request)>;

  // A reply telegram and how long after the one before it goes out.
  struct Reply {
    std::string telegram;
    int delay_ms = 0;
  };

  DriveModel();

  std::vector<Reply> Answer(const std::string& request);

  void SetCommand(uint8_t code, Command command);
  // The command of the code, for a test that puts its own in front of it; nothing for a code
  // the drive does not know.
  Command CommandOf(uint8_t code) const;
  // The version answer and the layout that the memory commands and the rings follow: addresses
  // that count bytes, or words (MemoryKinds). Set before memory is written.
  void SetLayout(const DriveLayout& layout);
  // Another program is logged in: 01 is answered with status B3.
  void SetLoggedInElsewhere(bool logged_in);
  bool LoggedInElsewhere() const;
  // A silent drive logs requests and answers none.
  void SetSilent(bool silent);
  // The count-th request from now (1 the next one) gets no answer.
  void SetSilentAt(int count);
  // The drive falls silent at the count-th request of the code from now (1 the next one).
  void SetSilentFrom(uint8_t code, int count);
  // The last request that came got no answer. Once the drive has fallen silent for good, the
  // program then waits for nothing the drive will answer: moving its clock on times out only
  // requests that go unanswered anyway.
  bool LastRequestUnanswered() const;
  // The same, once all of the program's sent requests have come: a request still on its way,
  // however slow the machine, makes this false, so that a clock moved on while it holds times out
  // only what the drive did not answer.
  bool LastRequestUnanswered(int64_t sent) const;
  // The count-th request of the code from now (1 the next one) is refused with the status.
  void SetRefusedAt(uint8_t code, int count, uint8_t status);
  // The next count requests that get a reply are first answered busy: their code, status 1 and
  // busy_data (the seconds the drive asks for, when given); the reply follows final_delay_ms
  // later.
  void SetBusy(int count, const std::string& busy_data, int final_delay_ms);

  // The answer of the default layout: status 0, protocol version 0x20, address width 3, word
  // size 2, two address units per word, largest telegram 255, four words 0, flash base address
  // 0x080000 (three bytes, low first) and the 16-character name; 34 bytes with the code.
  static std::string VersionAnswer() { return DriveLayout().VersionAnswer(); }

  DriveMemory& Memory() { return memory_; }
  DriveScope& Scope() { return scope_; }
  // The message and error rings, which answer the ring command 04h.
  DriveRings& Rings() { return rings_; }
  DriveZebTable& ZebTable() { return zeb_table_; }

  std::vector<std::string> Requests() const;
  // True once count requests have come, false after timeout_ms.
  bool WaitForRequests(size_t count, int timeout_ms = 5000) const;

 private:
  std::optional<std::string> Login(const std::string& request) const;

  mutable std::mutex lock_;
  mutable std::condition_variable request_came_;
  std::map<uint8_t, Command> commands_;
  DriveLayout layout_;
  bool logged_in_elsewhere_ = false;
  bool silent_ = false;
  int silent_at_ = 0;  // counts down to the request that gets no answer; 0 for none
  uint8_t silent_from_code_ = 0;
  int silent_from_ = 0;  // counts down requests of silent_from_code_; 0 for none
  bool last_unanswered_ = false;
  uint8_t refused_code_ = 0;
  int refused_at_ = 0;  // counts down requests of refused_code_; 0 for none
  uint8_t refused_status_ = 0;
  int busy_count_ = 0;
  std::string busy_data_;
  int busy_final_delay_ms_ = 0;
  std::vector<std::string> requests_;
  DriveMemory memory_;
  DriveScope scope_{memory_};
  DriveRings rings_{memory_};
  DriveZebTable zeb_table_{memory_};
};

}  // namespace tav::sim
