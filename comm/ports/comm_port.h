#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace tav {

class TThreadClient;
class TThreadManager;

// Parity and stop-bit codes of the line settings.
enum TParity : uint8_t { paNone = 0, paOdd = 1, paEven = 2 };
enum TStopBits : uint8_t { sbOne = 0, sbOneAndHalf = 1, sbTwo = 2 };

// A serial port in raw mode, used by one program at a time. Received bytes are read on the port
// thread, as many at a time as the receive handler asks for next; the handler can hold reception,
// which leaves further bytes in the line's queue until ResumeReceive. A line that is gone (a
// hang-up, a device unplugged) is reported once; the port stays open on it until closed.
class TCommPort {
 public:
  // Data: the bytes read. BytesToReadNext: how many the handler wants next call (1 when left 0).
  // Hold: true pauses reception.
  using ReceiveHandler =
      std::function<void(const std::string& data, uint8_t& bytes_to_read_next, bool& hold)>;

  TCommPort();
  ~TCommPort();
  TCommPort(const TCommPort&) = delete;
  TCommPort& operator=(const TCommPort&) = delete;

  // Raises "Port COMn could not be opened!" with the device path and the reason when the device
  // does not open.
  void OpenPort(TThreadManager& thread_manager);
  void ClosePort();
  bool IsOpen() const { return file_ >= 0; }

  // Both write from the calling thread and do not wait for the line.
  void Send(const std::string& data);
  void SendBuffer(const uint8_t* buffer, size_t count);
  void SetBreak(bool on);
  // Ends a hold; while the port thread reads, it keeps the handler from holding next.
  void ResumeReceive();

  // Line settings, used by the next OpenPort.
  const std::string& PortName() const { return port_name_; }
  void SetPortName(const std::string& name) { port_name_ = name; }
  int32_t BaudRate() const { return baud_rate_; }
  void SetBaudRate(int32_t baud_rate) { baud_rate_ = baud_rate; }
  uint8_t DataBits() const { return data_bits_; }
  void SetDataBits(uint8_t data_bits) { data_bits_ = data_bits; }
  uint8_t Parity() const { return parity_; }
  void SetParity(uint8_t parity) { parity_ = parity; }
  uint8_t StopBits() const { return stop_bits_; }
  void SetStopBits(uint8_t stop_bits) { stop_bits_ = stop_bits; }

  // The port's name and the device it leads to, as messages name them: "COM1 (/dev/ttyUSB0)".
  std::string LineName() const;

  ReceiveHandler OnReceive;  // set while the port is closed
  // Called once per opening when the line is found gone, on the port thread or on the thread
  // that writes; set while the port is closed.
  std::function<void()> OnLineGone;

 private:
  void Write(const uint8_t* buffer, size_t count, const char* operation);
  // Reports the line when it is gone: a hang-up or an error that no read or write can clear.
  void CheckLine();
  void ApplyLineSettings();
  void DoReceive(TThreadClient& client);  // on the port thread
  void DataReceived(bool& hold);

  TThreadClient* thread_client_ = nullptr;
  std::string port_name_ = "COM1";
  int32_t baud_rate_ = 9600;
  uint8_t data_bits_ = 8;
  uint8_t parity_ = paNone;
  uint8_t stop_bits_ = sbOne;
  int file_ = -1;
  termios saved_settings_{};  // found at opening, restored at closing
  std::mutex hold_lock_;
  bool hold_ = false;
  bool receiving_ = false;         // the port thread is in DoReceive
  bool resume_requested_ = false;  // ResumeReceive came meanwhile: the next hold is void
  std::string receive_buffer_;
  uint8_t bytes_to_read_next_ = 1;
  std::atomic<bool> line_gone_{false};  // reported for this opening
};

}  // namespace tav
