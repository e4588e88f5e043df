#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/pseudo_terminal.h"

namespace tav::sim {

// A first-generation drive behind a pseudo-terminal, speaking VP1 on its own thread. It takes
// telegrams of ':', a code, a 24-bit address and a data word (most significant bytes first),
// echoes the sum of their last six bytes and, confirmed with '!', answers two bytes, most
// significant first, and their sum: the word at the address for code 0, the block size for the
// block codes 20 and 22, 0 for the others. Codes 4 and 6 store the word. After a block code it
// takes blocks ('!', a count and the bytes; answered 00 and their sum) until 0x99 (answered 00).
// Any other byte where a telegram could start is ignored.
class Vp1Drive {
 public:
  // The program opens the line by link_path when given, else by a link in a folder of its own.
  explicit Vp1Drive(const std::string& link_path = "");
  ~Vp1Drive();
  Vp1Drive(const Vp1Drive&) = delete;
  Vp1Drive& operator=(const Vp1Drive&) = delete;

  // The path the program opens as its serial port.
  const std::string& DevicePath() const { return terminal_.SlavePath(); }
  // Pulls the cable: the program's writes fail.
  void Hangup();

  void SetWord(uint32_t address, uint16_t word);
  uint16_t Word(uint32_t address) const;  // 0 where none was stored
  void SetBlockSize(uint16_t size);       // 0 is a fault: no block would ever fit

  // Faults: the next count echoes are one off; the next count answer or block sums are one off;
  // a silent drive reads and answers nothing.
  void SetWrongEchoes(int count);
  void SetWrongSums(int count);
  void SetSilent(bool silent);

  // Every byte the program wrote, as read.
  std::string BytesRead() const;
  // True once count bytes were read, false after timeout_ms.
  bool WaitForBytes(size_t count, int timeout_ms = 5000) const;
  // The data of the blocks received, in order.
  std::vector<std::string> Blocks() const;

 private:
  enum TState { stIdle, stTelegram, stConfirm, stBlocks, stBlockCount, stBlockData };

  void Run();
  void Stop();
  void Take(uint8_t byte);  // under lock_
  void Execute();           // the confirmed telegram
  void Answer(uint8_t high, uint8_t low);

  PseudoTerminal terminal_;
  int stop_event_;
  mutable std::mutex lock_;
  mutable std::condition_variable read_;
  std::map<uint32_t, uint16_t> words_;
  uint16_t block_size_ = 16;
  int wrong_echoes_ = 0;
  int wrong_sums_ = 0;
  bool silent_ = false;
  std::string bytes_read_;
  std::vector<std::string> blocks_;
  // The line's state, on the reader thread.
  TState state_ = stIdle;
  std::string telegram_;
  size_t block_count_ = 0;
  std::string block_;
  std::thread reader_;
};

}  // namespace tav::sim
