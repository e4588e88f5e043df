// drive_sim [--link PATH] [--edition | --edition-table [TREE.IN2] | TREE.IN2 | --help]: serves the
// simulated drive on a pseudo-terminal until interrupted: the program's sample drive, which plays
// every service of the program's online profile, unless given the module description of a
// parameter tree, which the drive then runs alone. With --edition it is the program's sample
// edition drive with its command table, which answers the configurator's control bits and
// commands; with --edition-table the edition's table drive, the tree of the Zeb controller that
// the program folder ships unless given, with a position table of 256 commands, three of them
// set, one running. The line is opened by the path of a link, which goes when the simulator ends:
// PATH, so that a simulator started again serves on the same path as a drive plugged in again,
// else one in a folder of its own. Prints the path, then the line that maps COM1 to it in the view
// settings ("SerialPorts"), and on standard error the drive's name and passwords; --help prints
// the usage.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"

namespace {

constexpr const char* kUsage =
    "usage: drive_sim [--link PATH] [--edition | --edition-table [TREE.IN2] | TREE.IN2]\n"
    "Serves a simulated drive on a pseudo-terminal until interrupted (Ctrl-C):\n"
    "  (nothing)        the program's sample drive\n"
    "  TREE.IN2         a drive that runs the parameter tree of that description alone\n"
    "  --edition        the sample drive of the Zeb edition, with its command table\n"
    "  --edition-table  the edition's position table drive, with the Zeb controller's tree\n"
    "                   unless TREE.IN2 is given\n"
    "  --help           this text\n"
    "The program opens the line by the path of a link, which goes when the simulator ends:\n"
    "  --link PATH      the link at PATH, for a simulator started again on the same path\n"
    "                   (without it, a link in a folder of its own under the temporary folder)\n"
    "Prints the line's path and the view settings' line that maps COM1 to it.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string link_path;
  if (argc > 1 && std::string(argv[1]) == "--link") {
    if (argc < 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    link_path = argv[2];
    argv += 2;
    argc -= 2;
  }
  const std::string option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool edition = option == "--edition";
  const bool edition_table = option == "--edition-table";
  const int trees = argc - (edition || edition_table ? 2 : 1);
  // A tree file's name never starts with "-": that is an option this tool does not know.
  const bool unknown_option = !edition && !edition_table && option.starts_with("-");
  if (unknown_option || trees > (edition ? 0 : 1)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool sample = !edition && trees == 0 && !edition_table;
  const std::filesystem::path tree_file = trees == 1 ? argv[argc - 1] : TAV_EDITION_TABLE_TREE;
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
  std::optional<tav::sim::SampleDrive> sample_drive;
  std::optional<tav::sim::SimulatedEditionDrive> edition_drive;
  try {
    if (sample) {
      sample_drive.emplace(model, TAV_SAMPLE_FOLDER);
    } else if (edition) {
      edition_drive.emplace(model, table, TAV_SAMPLE_FOLDER);
    } else {
      tav::sim::SimulatedDrive::SetUp(model, tree_file);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drive_sim: %s: %s\n",
                 sample || edition ? TAV_SAMPLE_FOLDER : tree_file.c_str(), e.what());
    return 2;
  }
  if (edition_table) model.ZebTable().Preset();
  std::optional<tav::sim::PtyTransport> transport_made;
  try {
    transport_made.emplace(model, link_path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drive_sim: %s\n", e.what());
    return 2;
  }
  tav::sim::PtyTransport& transport = *transport_made;
  // The drive's unsolicited telegrams: the oscilloscope's and the position table's events.
  const auto send = [&transport](const std::string& telegram) {
    transport.WriteRaw(tav::sim::PtyTransport::Frame(telegram));
  };
  model.Scope().OnEvent = send;
  model.ZebTable().OnEvent = send;
  const std::string& path = transport.DevicePath();
  std::printf("%s\n/SerialPorts [D /COM1 '%s' ]\n", path.c_str(), path.c_str());
  std::fflush(stdout);
  std::fprintf(stderr,
               "drive_sim: \"%s\" on %s until interrupted; passwords USER '%s', SERVICE '%s'\n",
               tav::sim::SimulatedDrive::kName, path.c_str(),
               tav::sim::SimulatedDrive::kUserPassword, tav::sim::SimulatedDrive::kServicePassword);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  model.Scope().OnEvent = nullptr;
  model.ZebTable().OnEvent = nullptr;
  return 0;
}
