#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/drive_model.h"
#include "tests/sim/line_pace.h"
#include "tests/sim/pseudo_terminal.h"

namespace tav::sim {

// Puts a drive model behind a pseudo-terminal with the RS232 framing (0xA5, length, 8-bit sum of
// the data, data): reads the program's frames on a thread of its own, hands every good one to
// the model and writes the model's reply back as a frame, with the faults asked for.
class PtyTransport {
 public:
  // The program opens the line by link_path when given, else by a link in a folder of its own.
  explicit PtyTransport(DriveModel& model, const std::string& link_path = "");
  ~PtyTransport();
  PtyTransport(const PtyTransport&) = delete;
  PtyTransport& operator=(const PtyTransport&) = delete;

  static std::string Frame(const std::string& telegram);

  // The path the program opens as its serial port.
  const std::string& DevicePath() const { return terminal_.SlavePath(); }
  // Bytes onto the line as they are: unsolicited frames, garbage.
  void WriteRaw(const std::string& bytes);
  void Hangup();

  // Faults of the reply frames.
  void SetBadChecksums(int count);  // the next count replies carry a wrong checksum
  void SetLeadingGarbage(const std::string& bytes);  // written before every reply
  // Every reply goes out in pieces of this many bytes, with a pause between them; 0 for whole.
  void SetSplitWrites(size_t piece, int pause_ms);
  // Replies go out when request and reply would have crossed a line of the baud rate; 0 at once.
  void SetLineSpeed(int baud);

  // Every frame read from the program as it came, good or bad; a good one is logged before the
  // model sees its request.
  std::vector<std::string> Frames() const;

 private:
  void Run();
  void Take(const char* bytes, size_t count);
  void Reply(const std::string& telegram);
  void Stop();

  DriveModel& model_;
  PseudoTerminal terminal_;
  int stop_event_;
  std::string pending_;  // bytes read but not yet a whole frame (reader thread only)
  mutable std::mutex lock_;
  std::vector<std::string> frames_;
  int bad_checksums_ = 0;
  std::string leading_garbage_;
  size_t split_piece_ = 0;
  int split_pause_ms_ = 0;
  LinePace pace_;
  std::thread reader_;
};

}  // namespace tav::sim
