#pragma once

#include <string>

namespace tav::sim {

// A pseudo-terminal pair in raw mode: the simulator works on the master side, the program opens
// the slave like a serial port, by the path of a link to it. The link goes with the line, as a USB
// adapter's device file goes when it is pulled: a program that opens the path again never meets
// another line that took the terminal's number meanwhile. The pair keeps a slave descriptor of its
// own, so that the line stays up while the program has it closed.
class PseudoTerminal {
 public:
  // The link at link_path, put in place of whatever is there; without one, a link in a folder of
  // its own under the temporary folder.
  explicit PseudoTerminal(const std::string& link_path = "");
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int Master() const { return master_; }
  // The path the program opens: the link.
  const std::string& SlavePath() const { return link_path_; }
  // Bytes onto the line from the master side, all of them unless the line is gone.
  void Write(const std::string& bytes);
  // Pulls the cable: the link goes, the program's side sees a hang-up and its writes fail.
  void Hangup();

 private:
  void Link(const std::string& link_path);
  void Unlink();

  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;  // the terminal's own path, /dev/pts/N
  std::string link_path_;
  std::string own_folder_;  // the link's folder when the terminal made it
  bool linked_ = false;     // until the line goes
};

}  // namespace tav::sim
