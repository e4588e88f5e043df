#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

class TKxScheduler;
class TThreadManager;

// Result codes of the port layer.
enum TPortResult : uint8_t {
  prOK = 0,
  prChannelOutOfRange = 128,
  prPortNotOpen = 129,
  prChannelInUse = 130,
  prSendFailed = 143,
};

// The port could not carry a request: its line is gone (or the port is closed).
inline bool IsPortFailure(uint8_t result) {
  return result == prSendFailed || result == prPortNotOpen;
}

// Receives one telegram of a channel, on a task of the driver's scheduler.
using TPortReceiveHandler = std::function<void(uint8_t channel, const std::string& telegram)>;

// What a channel number names. Places: the channel is the place of its handler in the table.
// Addresses: the driver keeps the claimed drive addresses in a list and names a place by the
// position of its address there; sending takes any address, and releasing a place moves the
// places after it down by one, as the list does.
enum class TChannelKind : uint8_t { Places, Addresses };

// One way to drives with a fixed number of channels, one drive each. Claims, releases, sends and
// deliveries run on tasks of the scheduler given to Open; the port's own events are waited for
// on the port thread of the thread manager given to Open.
class TPortDriver {
 public:
  explicit TPortDriver(int32_t channel_count, TChannelKind kind = TChannelKind::Places);
  virtual ~TPortDriver() = default;  // a driver's destructor closes it
  TPortDriver(const TPortDriver&) = delete;
  TPortDriver& operator=(const TPortDriver&) = delete;

  virtual void Open(TKxScheduler& scheduler, TThreadManager& thread_manager);
  virtual void Close();
  // A handler claims the channel, none releases it.
  virtual uint8_t SetChannel(int32_t channel, TPortReceiveHandler on_receive);
  virtual bool HasChannel(int32_t channel) const;  // whether a handler claims the channel
  // The speed of the next opening, for drivers of a serial line; the others have none.
  virtual void SetBaudRate(int32_t /*baud_rate*/) {}
  uint8_t Send(int32_t channel, const std::string& telegram);
  void DoReceive(uint8_t channel, const std::string& telegram);

  bool IsOpen() const { return open_; }
  int32_t ChannelCount() const { return channel_count_; }
  const std::string& TypeName() const { return type_name_; }
  const std::string& PortName() const { return port_name_; }
  void SetPortName(const std::string& name) { port_name_ = name; }

  // Called on the driver's scheduler once the line of its drives has gone and the port is closed
  // to be opened again: no reply can come on it any more.
  std::function<void()> OnLineLost;

 protected:
  virtual uint8_t SendFrame(int32_t channel, const std::string& telegram) = 0;
  // Opens a driver that is used alone, without tasks to deliver on and without port thread.
  void OpenUnscheduled();
  void SetTypeName(const std::string& name) { type_name_ = name; }
  void LineLost() const {
    if (OnLineLost) OnLineLost();
  }
  TKxScheduler* Scheduler() const { return scheduler_; }
  TThreadManager* ThreadManager() const { return thread_manager_; }

 private:
  void OpenTables(TKxScheduler* scheduler, TThreadManager* thread_manager);

  TKxScheduler* scheduler_ = nullptr;
  TThreadManager* thread_manager_ = nullptr;
  std::string type_name_ = "Generic";
  bool open_ = false;
  const int32_t channel_count_;
  const TChannelKind kind_;
  std::string port_name_;
  std::vector<TPortReceiveHandler> receive_handlers_;
};

}  // namespace tav
