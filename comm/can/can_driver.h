#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/can/can_adapter.h"
#include "comm/can/can_port.h"
#include "comm/can/can_report_texts.h"
#include "comm/can/can_slave.h"
#include "comm/ports/port_driver.h"
#include "comm/server/telegram_mask.h"

namespace tav {

class TSLNamedCollection;

// The port "CAN": carries telegrams to and from drives on a CAN bus, one channel per node
// number, the PC being the master node. Telegrams go out in frames (comm/can/can_frame_layout.h);
// frames from claimed nodes to the master are read on the port thread, collected per node and
// delivered by each node's task on the driver's scheduler. The port opens even when the adapter
// does not start; it stays offline then and every telegram fails. Report lines, prefixed "CAN: ",
// go to the CAN manager window's memo while that window is open.
class TCANDriver : public TPortDriver {
 public:
  TCANDriver();
  ~TCANDriver() override;

  // Reads "InterfaceSelection", "BaudRateSelection" and "VeskMasterMACID" where present; a
  // value outside its range keeps the one before.
  void LoadSettings(const TSLNamedCollection& settings);

  // No back end installed: raises "CAN: adapter '<interface>' not available".
  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override;
  // Closes the adapter and the port once no channel is claimed.
  void Close() override;
  // A claim fails with 129 while the port is closed.
  uint8_t SetChannel(int32_t channel, TPortReceiveHandler on_receive) override;

  // Starts the adapter with the selections, each step reported; true when it runs. Open calls
  // it before the port thread reads the adapter.
  bool InitBoard();
  // The report line shows the data bytes from shown on as "**".
  bool SendData(uint32_t ident, const uint8_t* data, int32_t count, int32_t shown = kCanMaxData);
  void CloseBoard();
  void GoOffline();
  bool IsOnline() const { return !offline_; }
  bool IsOffline() const { return offline_; }
  std::string GetStatusText() const { return IsOnline() ? "Online" : "Offline"; }
  int32_t OpenChannelCount() const { return open_channel_count_; }

  // The selections, which the window may change from its own thread; they take effect the next
  // time the adapter starts. Values outside their ranges are ignored.
  int32_t InterfaceSelection() const { return interface_selection_; }
  void SetInterfaceSelection(int32_t index);
  int32_t BaudRateSelection() const { return baud_rate_selection_; }
  void SetBaudRateSelection(int32_t index);
  int32_t MasterNode() const { return master_node_; }
  void SetMasterNode(int32_t node);

  // Any thread: the line goes to the report memo on the message loop's thread.
  void Report(const std::string& text);
  // Any thread: the settings-changed handler runs on the message loop's thread.
  void NotifySettingsChanged();
  // On the message loop's thread; empty functions detach.
  void SetReportMemo(std::function<void(const std::string& line)> add_line);
  void SetOnSettingsChanged(std::function<void()> handler);

 protected:
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override;

 private:
  // What the window attached; used on the message loop's thread only.
  struct TView {
    std::function<void(const std::string&)> add_line;
    std::function<void()> on_settings_changed;
  };

  bool StartStep(TCanStartStep step, int32_t result, const std::string& ok_text = "");
  // On the port thread, inside the port's lock.
  void ReadFrames();
  void Collect(const TCanEvent& event);
  void RunOnLoop(std::function<void(TView&)> work) const;

  std::atomic<int32_t> interface_selection_{0};
  std::atomic<int32_t> baud_rate_selection_;
  std::atomic<int32_t> master_node_{255};
  std::atomic<bool> offline_{true};
  uint8_t master_in_use_ = 255;  // the master node the adapter was started with
  int32_t open_channel_count_ = 0;
  std::unique_ptr<TCanAdapter> adapter_;
  TCANPort port_{"CAN"};
  // Written under the port's lock, on the scheduler's thread.
  std::array<std::unique_ptr<TCANSlave>, 256> receivers_;
  // Per node: keeps passwords out of the report lines and the debug log.
  std::array<TTelegramMask, 256> masks_;
  std::shared_ptr<TView> view_ = std::make_shared<TView>();
  std::atomic<bool> has_memo_{false};
};

}  // namespace tav
