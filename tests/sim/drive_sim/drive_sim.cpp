// drive_sim [TREE.IN2 | --edition]: serves the simulated drive on a pseudo-terminal until
// interrupted. The drive runs the parameter tree of the module description (the program's sample
// drive unless given), or with --edition is the program's sample edition drive with its command
// table. Prints the path, then the line that maps COM1 to it in the view settings
// ("SerialPorts"), and on standard error the drive's name and passwords.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/simulated_drive.h"
#include "tests/sim/simulated_edition_drive.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: drive_sim [TREE.IN2 | --edition]\n");
    return 2;
  }
  const bool edition = argc == 2 && std::string(argv[1]) == "--edition";
  const std::filesystem::path tree_file = argc == 2 && !edition ? argv[1] : TAV_SAMPLE_TREE;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGHUP);
  // Blocked before the transport's thread starts, so that only the wait below takes them. A start
  // in the background of a script inherits SIGINT ignored, which would discard it unseen.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGINT, SIG_DFL);
  tav::sim::DriveModel model;
  tav::sim::DriveEditionTable table;
  try {
    if (edition) {
      tav::sim::SimulatedEditionDrive::SetUp(model, table, TAV_SAMPLE_FOLDER);
    } else {
      tav::sim::SimulatedDrive::SetUp(model, tree_file);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drive_sim: %s: %s\n", edition ? TAV_SAMPLE_FOLDER : tree_file.c_str(),
                 e.what());
    return 2;
  }
  tav::sim::PtyTransport transport(model);
  const std::string& path = transport.DevicePath();
  std::printf("%s\n/SerialPorts [D /COM1 '%s' ]\n", path.c_str(), path.c_str());
  std::fflush(stdout);
  std::fprintf(stderr,
               "drive_sim: \"%s\" on %s until interrupted; passwords USER '%s', SERVICE '%s'\n",
               tav::sim::SimulatedDrive::kName, path.c_str(),
               tav::sim::SimulatedDrive::kUserPassword, tav::sim::SimulatedDrive::kServicePassword);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
