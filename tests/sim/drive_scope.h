#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/drive_layout.h"

namespace tav::sim {

class DriveMemory;

// The simulated drive's sampler: the oscilloscope's read (132), write (133) and control (134)
// commands and its message 135. Its time is simulated: it moves only when the test calls Advance
// (or, when asked, at every status read), never with the wall clock. Every sample period it
// watches the triggers on the waveforms (tests/sim/scope_waveforms.h) of their sources; once the
// recording is complete it lays each channel's samples into RAM at the channel's buffer address
// as a ring of the valid count of samples, from the buffer's start, whose oldest sample lies at
// the ring start; the buffer past the ring holds stale bytes (kStale). Status word: bit 0 data
// ready, bit 1 running, bit 2 sampling (the trigger came), bit 3 data held. Trigger levels and
// values compare as signed numbers of the variable's size. Thread-safe; events go out through
// OnEvent outside the lock.
class DriveScope {
 public:
  static constexpr uint8_t kRead = 132;
  static constexpr uint8_t kWrite = 133;
  static constexpr uint8_t kControl = 134;
  static constexpr uint8_t kEvent = 135;
  static constexpr uint8_t kSamplingTooLarge = 164;
  static constexpr uint8_t kPretriggerTooLarge = 165;
  static constexpr uint8_t kNoAnswer = 0;  // a fault that leaves the request unanswered
  static constexpr char kStale = '\xEE';  // each byte of a buffer past its ring
  // Channel c's buffer begins at kBufferBase + c × kBufferStride (drive addresses).
  static constexpr uint32_t kBufferBase = 0x010000;
  static constexpr uint32_t kBufferStride = 0x010000;

  // What the drive's oscilloscope reports of itself.
  struct Description {
    uint16_t version = 0x21;
    uint32_t time_base_ns = 500000;
    uint16_t max_buf_size = 4096;
    uint8_t channels = 4;
    uint8_t triggers = 2;
  };

  explicit DriveScope(DriveMemory& memory);

  // The reply to a request of codes 132 to 134.
  std::optional<std::string> Answer(const std::string& request);
  // Buffer addresses are answered in the layout's address width.
  void SetLayout(const DriveLayout& layout);

  void SetDescription(const Description& description);
  // The drive's setup as a program wrote it: a channel's source by UPID (FFFFh none) and its
  // size in bytes, the timing, the trigger mode and a trigger by UPID (event with bit 7 for on).
  void SetChannel(int channel, uint16_t upid, int size);
  void SetTiming(uint16_t divider, int16_t delay, uint16_t samples);
  void SetTriggerMode(uint16_t mode);
  void SetTrigger(int trigger, uint8_t event, uint16_t upid, int32_t level, int size);

  // The acquisition as controls 00 (start) and 03 (stop) run it.
  void Start();
  void Stop();
  // Moves time on by increments of the time base.
  void Advance(uint64_t increments);
  // Moves time on by the whole increments of the time base that fit in ms.
  void AdvanceMilliseconds(uint64_t ms);
  // Every status read first moves time on by the increments; 0 for never.
  void SetAdvancePerStatusRead(uint64_t increments);
  // A new time base, told by event 3.
  void ChangeTimeBase(uint32_t time_base_ns);

  // Faults: the next count requests of the command code and sub-code are answered with the
  // status alone, or not at all for kNoAnswer; a read sub-code answered with the data given until
  // cleared.
  void Fail(uint8_t code, uint8_t sub_code, uint8_t status, int count = 1);
  void SetReadAnswer(uint8_t sub_code, const std::string& data);
  void ClearReadAnswers();
  // The ring start of the next recordings, and their valid count: a recording ends after that
  // many samples (at most NrOfSamples). nullopt for the drive's own.
  void SetRingStart(std::optional<uint16_t> ring_start);
  void SetValidCount(std::optional<uint16_t> valid_count);

  uint16_t StatusWord() const;
  uint64_t Now() const;  // increments since the drive was made
  // The sample values of channel c's last recording, in time order.
  std::vector<uint32_t> Recording(int channel) const;

  // An unsolicited telegram of the drive: 135 and the event (0 sampling started, 2 ended, 3 new
  // time base with its 32-bit count of nanoseconds).
  std::function<void(const std::string& telegram)> OnEvent;

 private:
  struct Source {
    bool by_address = false;
    uint32_t id = 0xFFFF;  // UPID or address
    uint8_t bit = 0;       // of a BOOL16 trigger
    int size = 0;          // bytes; 0 for a bit
  };
  struct Channel {
    bool on = false;
    Source source;
  };
  struct Trigger {
    uint8_t event = 0;  // bit 7: on
    Source source;
    int32_t level = 0;
  };
  enum class Phase { kIdle, kArmed, kRecording };

  std::string Read(const std::string& request);
  std::string Write(const std::string& request);
  std::string Control(const std::string& request);
  std::string WriteTrigger(const std::string& request);
  std::string EnableChannel(const std::string& request);
  // Under the lock; the events it produced are queued for Flush.
  void StartLocked();
  void StopLocked();
  void AdvanceLocked(uint64_t increments);
  void SampleLocked();
  // The raw value of a source at sample k of the running acquisition.
  uint32_t ValueAt(const Source& source, uint64_t k) const;
  // Whether the trigger condition holds at sample k, edges against sample k - 1.
  bool ConditionLocked(uint64_t k) const;
  void CompleteLocked(uint64_t valid, bool tell);
  // Sends the events produced under the lock.
  void Flush();

  mutable std::mutex lock_;
  DriveMemory& memory_;
  uint8_t address_width_ = 3;
  Description description_;
  std::array<Channel, 8> channels_{};
  std::array<Trigger, 8> triggers_{};
  uint16_t divider_ = 1;
  int16_t delay_ = 0;
  uint16_t samples_ = 100;
  uint16_t trigger_mode_ = 5;
  uint16_t status_ = 0;
  Phase phase_ = Phase::kIdle;
  uint64_t now_ = 0;    // increments
  uint64_t start_ = 0;  // the increment of sample 0 of the running acquisition
  uint64_t taken_ = 0;  // samples taken since the start
  uint64_t first_ = 0;  // the recording's first sample, once triggered
  std::array<std::vector<uint32_t>, 8> recordings_;
  uint16_t ring_start_ = 0;
  int16_t trigger_position_ = 0;
  uint16_t valid_count_ = 0;
  std::optional<uint16_t> forced_ring_start_;
  std::optional<uint16_t> forced_valid_count_;
  uint64_t advance_per_status_read_ = 0;
  struct Fault {
    uint8_t status;
    int count;
  };
  std::map<std::pair<uint8_t, uint8_t>, Fault> faults_;
  std::map<uint8_t, std::string> read_answers_;
  std::vector<std::string> events_;  // produced under the lock, sent after
};

}  // namespace tav::sim
