// Serves the simulated drive on a pseudo-terminal until interrupted: prints the path to map a
// serial port to (the view settings' "SerialPorts", e.g. /COM1 '<path>').
#include <csignal>
#include <cstdio>

#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"

int main() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGHUP);
  // Blocked before the transport's thread starts, so that only the wait below takes them.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  tav::sim::DriveModel model;
  tav::sim::PtyTransport transport(model);
  std::printf("%s\n", transport.DevicePath().c_str());
  std::fflush(stdout);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
