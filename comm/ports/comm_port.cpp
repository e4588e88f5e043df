#include "comm/ports/comm_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

constexpr std::pair<int32_t, speed_t> kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

constexpr tcflag_t kCharacterSizes[] = {CS5, CS6, CS7, CS8};

// What an open file that is no terminal is, in the user's words.
const char* FileKind(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0) return "no device";
  if (S_ISREG(status.st_mode)) return "a plain file";
  if (S_ISCHR(status.st_mode)) return "a device of another kind";
  if (S_ISFIFO(status.st_mode)) return "a pipe";
  if (S_ISSOCK(status.st_mode)) return "a socket";
  return "no device";
}

}  // namespace

TCommPort::TCommPort() { receive_buffer_.reserve(255); }

TCommPort::~TCommPort() {
  try {
    ClosePort();
  } catch (const Exception&) {
    // The port is closed all the same.
  }
}

void TCommPort::OpenPort(TThreadManager& thread_manager) {
  if (IsOpen()) {
    throw Exception(Format("%s.OpenPort: port %s is already open", "TCommPort", port_name_));
  }
  bytes_to_read_next_ = 1;
  hold_ = false;
  line_gone_ = false;
  const std::string path = SerialDevicePath(port_name_);
  const auto failed = [this](const char* reason) {
    return Exception(Format("Port %s could not be opened! %s: %s", port_name_, LineName(), reason));
  };
  if (path.empty()) throw failed("no device path is set for it");
  const int file = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) throw failed(strerror(errno));
  // The lock keeps out other instances of the program; TIOCEXCL below keeps out other programs
  // (root excepted) until closing. Either way the device is busy.
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    close(file);
    throw failed(strerror(EBUSY));
  }
  bool settings_saved = false;
  try {
    if (!isatty(file)) {
      throw Exception(Format("TRsPort.OpenPort: port type error: %s is %s, not a serial port",
                             LineName(), FileKind(file)));
    }
    ioctl(file, TIOCEXCL);
    settings_saved = tcgetattr(file, &saved_settings_) == 0;
    if (!settings_saved || tcflush(file, TCIOFLUSH) != 0) {
      throw Exception("TRsPort.OpenPort: problem setting timeouts");
    }
    file_ = file;
    ApplyLineSettings();
    TThreadClient& client = thread_manager.NewThreadClient(
        [this](TThreadClient& c) { DoReceive(c); }, file);
    std::lock_guard guard(hold_lock_);
    thread_client_ = &client;
  } catch (...) {
    // Nothing of a failed opening stays behind.
    if (settings_saved) tcsetattr(file, TCSANOW, &saved_settings_);
    ioctl(file, TIOCNXCL);
    close(file);
    file_ = -1;
    throw;
  }
}

std::string TCommPort::LineName() const {
  const std::string path = SerialDevicePath(port_name_);
  return path.empty() ? port_name_ : port_name_ + " (" + path + ")";
}

void TCommPort::ApplyLineSettings() {
  const auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                  [this](const auto& s) { return s.first == baud_rate_; });
  int error = EINVAL;
  if (speed != std::end(kSpeeds) && data_bits_ >= 5 && data_bits_ <= 8 && parity_ <= paEven &&
      stop_bits_ <= sbTwo) {
    termios settings = saved_settings_;
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD | kCharacterSizes[data_bits_ - 5];
    if (parity_ != paNone) settings.c_cflag |= PARENB;
    if (parity_ == paOdd) settings.c_cflag |= PARODD;
    if (stop_bits_ != sbOne) settings.c_cflag |= CSTOPB;
    // A read returns at once with what is queued.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetspeed(&settings, speed->second) == 0 && tcsetattr(file_, TCSANOW, &settings) == 0) {
      return;
    }
    error = errno;
  }
  throw Exception(
      Format("TRsPort.OpenPort: problem with port settings. Error Code: %d", error));
}

void TCommPort::ClosePort() {
  if (!IsOpen()) return;
  thread_client_->Release();
  {
    std::lock_guard guard(hold_lock_);
    thread_client_ = nullptr;
  }
  const bool restored = tcsetattr(file_, TCSANOW, &saved_settings_) == 0;
  const int error = errno;
  tcflush(file_, TCIOFLUSH);
  ioctl(file_, TIOCNXCL);
  close(file_);
  file_ = -1;
  if (!restored) throw Exception(Format("SetCommTimeouts failed with error %d", error));
}

void TCommPort::Send(const std::string& data) {
  if (DebugModeOn()) {
    DebugInfo(Format("TCommPort.Send: DataLength: %d - Time: %s", static_cast<int>(data.size()),
                     GetTimeStampText()));
  }
  Write(reinterpret_cast<const uint8_t*>(data.data()), data.size(),
        "TRsPort.Send: an error occured!");
}

void TCommPort::SendBuffer(const uint8_t* buffer, size_t count) {
  if (DebugModeOn()) {
    DebugInfo(Format("TCommPort.SendBuffer: DataLength: %d - Time: %s", static_cast<int>(count),
                     GetTimeStampText()));
  }
  Write(buffer, count, "TRsPort.SendBuffer: an error occured!");
}

// Hands the bytes to the line's queue without waiting for them to go out. A queue that cannot
// take them all (a line that is stuck or gone) is an error, never a silent loss.
void TCommPort::Write(const uint8_t* buffer, size_t count, const char* failure) {
  size_t done = 0;
  while (done < count) {
    const ssize_t written = IsOpen() ? write(file_, buffer + done, count - done) : -1;
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (IsOpen()) CheckLine();
      throw Exception(failure);
    }
    done += static_cast<size_t>(written);
  }
}

void TCommPort::SetBreak(bool on) {
  if (IsOpen()) ioctl(file_, on ? TIOCSBRK : TIOCCBRK);
}

void TCommPort::ResumeReceive() {
  std::lock_guard guard(hold_lock_);
  // A handler may have decided to hold and not yet returned: its hold must not outlast this.
  if (receiving_) resume_requested_ = true;
  if (!hold_ || !thread_client_) return;
  hold_ = false;
  thread_client_->SetWatchFile(true);
  thread_client_->SetEvent();
}

void TCommPort::DoReceive(TThreadClient& client) {
  {
    std::lock_guard guard(hold_lock_);
    if (hold_) throw Exception("internal error in TCommPort.DoReceive");
    receiving_ = true;
    resume_requested_ = false;
  }
  uint8_t chunk[255];
  while (true) {
    // Under the working settings a read returns at once with what is queued, up to the count
    // asked for; fewer bytes than asked for means the queue is empty now.
    const size_t wanted = bytes_to_read_next_;
    const ssize_t got = read(file_, chunk, wanted);
    if (got <= 0) break;
    receive_buffer_.assign(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
    bool hold = false;
    DataReceived(hold);
    if (hold) {
      std::lock_guard guard(hold_lock_);
      if (!resume_requested_) {
        hold_ = true;
        receiving_ = false;
        client.SetWatchFile(false);
        return;
      }
      resume_requested_ = false;
    }
    if (static_cast<size_t>(got) < wanted) break;
  }
  // A hang-up wakes the port thread once: whatever came with it has been read.
  CheckLine();
  std::lock_guard guard(hold_lock_);
  receiving_ = false;
}

void TCommPort::CheckLine() {
  pollfd line{file_, 0, 0};
  const bool gone = poll(&line, 1, 0) == 1 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
  if (gone && !line_gone_.exchange(true) && OnLineGone) OnLineGone();
}

void TCommPort::DataReceived(bool& hold) {
  bytes_to_read_next_ = 1;
  if (OnReceive) OnReceive(receive_buffer_, bytes_to_read_next_, hold);
  if (bytes_to_read_next_ == 0) bytes_to_read_next_ = 1;
}

}  // namespace tav
