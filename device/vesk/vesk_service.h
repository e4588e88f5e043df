#pragma once

#include <cstdint>
#include <string>

#include "comm/client/version_answer.h"
#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_listener_list.h"
#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "device/services/device_service.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TDeviceManager;

// The connection of one opened drive: it opens the drive at the Vesk server, asks for its protocol
// version and memory layout, reads the firmware name and checks the login, and from then on lends
// the other services its device handle, its layout and its pattern objects. It logs out and closes
// the drive at shut-down, or when the device goes offline, and hands the drive's unsolicited
// telegrams to the listeners of their codes. Its tasks "VeskService.WorkTask" and
// "VeskService.RxTask" run on the main scheduler and meet the server only through messages; a
// failed step ends in status Error with its text in the debug log and in a message box.
class TVeskService : public TDeviceService, public TVeskConnection {
 public:
  // The steps of the work task.
  enum TWorkState : uint8_t {
    wsIdle = 0,
    wsOpen = 1,
    wsOpenAnswer = 2,
    wsPassword = 3,
    wsPasswordAnswer = 4,
    wsFirmwareName = 5,
    wsFirmwareNameAnswer = 6,
    wsVersion = 7,
    wsVersionAnswer = 8,
    wsErrorOpen = 9,  // failed with the device open: waits for the shut-down
    wsShutDownCloseAnswer = 10,
    wsError = 11,
    wsOffline = 12,
    wsOfflineLogoutAnswer = 13,
    wsShutDown = 19,
    wsShutDownLogoutAnswer = 20,
    wsOfflineCloseAnswer = 21,
  };
  // What the receive task made of the answer the work task waits for.
  enum TAnswerResult : uint8_t {
    arNone = 0,
    arSuccess = 1,
    arUnknownVersion = 2,
    arError = 3,
  };

  TVeskService(TDevice& device, TSLNamedCollection& config);
  // Detaches the listeners still attached; closes the device at the server when it is still open.
  ~TVeskService() override;

  void Initialize() override;
  // Online devices log in; any other kind is Started at once.
  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;  // raises: a connection is only shut down
  void ChangeToOffline(bool& busy) override;

  // Creates the pattern objects of the version's generation.
  virtual void BuildPatterns(uint8_t version) = 0;

  uint32_t GetDeviceHandle() const override { return device_handle_; }
  bool IsOnline() const override { return online_; }
  uint8_t GetAddressWidth() const override { return layout_.AddressWidth; }
  uint8_t GetWordSize() const override { return layout_.WordSize; }
  uint8_t GetMaxBufferSize() const override { return layout_.MaxBufferSize; }
  uint8_t GetAddressUnitsPerWord() const override { return layout_.AddressUnitsPerWord; }
  // A listener in the list already raises "TVeskService.AddListener: listener already in list".
  void AddListener(TVeskListener& listener) override { listeners_.Add(listener); }
  void RemoveListener(TVeskListener& listener) override { listeners_.Remove(listener); }

  // The drive's answer to the version request, or the layout of "LoginData".
  const TVersionAnswer& Layout() const { return layout_; }
  const std::string& FirmwareName() const { return firmware_name_; }
  const std::string& PortName() const { return port_name_; }
  bool Opened() const { return opened_; }
  TWorkState WorkState() const { return work_state_; }
  const std::string& ErrorText() const { return error_text_; }

  // The device other than except whose connection holds the port (an Ethernet drive's by its
  // address), as the server allows a port once; none when no device does.
  static TDevice* PortHolder(const TDeviceManager& devices, const std::string& port_name,
                             uint32_t ip_address, const TDevice* except = nullptr);

 protected:
  // "FlashBaseAddr", "VeskVersion", "MaxBufferSize" and "DeviceType" (the second word of the
  // version answer), in decimal; so are "WordSize" and "AddressUnitsPerWord", with which scripts
  // turn a byte offset into the drive address units it spans. "ResultText" followed by a result
  // in decimal ("ResultText143") gives what that result of a request means
  // (GetDeviceErrorText), so that scripts say it as the program does.
  bool DoGetServiceVar(const std::string& name, std::string& value) const override;

 private:
  void Work(TKxTask& task);
  // Raises, naming the drive, when another drive of the program holds the port: the server would
  // only say that the port is occupied.
  void CheckPortFree() const;
  bool HoldsPort(const std::string& port_name, uint32_t ip_address) const;
  // Runs the current state; true when the next one runs at once.
  bool RunState();
  bool WaitForAnswer() const { return answer_ == arNone; }
  bool TakeLoginData();
  // After the layout: the firmware name and the user's check, unless the line carries neither.
  void AfterLayout();
  void CheckUser();
  void ComparePassword();
  void Started();
  void Fail(const std::string& text);
  void ShowError();

  // Each sending step clears the answer; the state waits for the next one.
  void SendOpen();
  void SendClose(TWorkState next);
  void SendTelegram(uint8_t type, const std::string& telegram);

  void Receive(TKxTask& task);
  void TakeMessage(TKxMessage& message);
  void TakeServerReply(uint8_t type, TWorkState state);
  // The reply line to a telegram of the connection, of the message type: true with the telegram
  // when the drive answered with status 0; otherwise the error is the answer.
  bool TakeReplyLine(uint8_t type, std::string& telegram);
  void TakeVersion(const std::string& telegram);

  std::string password_;  // the drive's copy, kept only until compared
  std::string firmware_name_;
  bool opened_ = false;
  bool online_ = false;
  uint32_t device_handle_ = 0;
  std::string port_name_;
  int32_t node_number_ = 0;
  uint32_t ip_address_ = 0;
  std::string login_data_;
  TVersionAnswer layout_;
  TVeskListenerList listeners_;
  TWorkState work_state_ = wsIdle;
  bool awaits_link_ = false;  // the open waits for the remote link's connect to end
  TAnswerResult answer_ = arNone;
  std::string error_text_;
  TMessageWriter writer_;
  TMessageReader reader_;
  TKxQueue queue_;
  TKxSignal signal_;
  // Last: their steps use the members above.
  TKxTask work_task_{"VeskService.WorkTask"};
  TKxTask receive_task_{"VeskService.RxTask"};
};

}  // namespace tav
