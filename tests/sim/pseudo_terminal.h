#pragma once

#include <string>

namespace tav::sim {

// A pseudo-terminal pair in raw mode: the simulator works on the master side, the program opens
// the slave by its path like a serial port. The pair keeps a slave descriptor of its own, so that
// the line stays up while the program has it closed.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slave_path_; }
  // Bytes onto the line from the master side, all of them unless the line is gone.
  void Write(const std::string& bytes);
  // Pulls the cable: the program's side sees a hang-up and its writes fail.
  void Hangup();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

}  // namespace tav::sim
