#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "comm/client/pooled_actor.h"
#include "device/services/device_service.h"
#include "device/services/service_provider.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TModuleServiceBase;
struct TGetStatusRecord;
class TScriptTaskInterface;
class TVeskService;

// How often the status service polls, and how long it pauses while it does not run.
struct TStatusServiceTimes {
  int32_t PollPeriod = 500;  // ms from one poll to the next
  int32_t Pause = 2000;      // ms
};

// Watches an online drive: it polls the drive's status words, keeps the status word for the
// windows, shows the drive's state as the image of the device's entry, notices when the drive
// stops answering (the device becomes Connection Lost until it answers again) or when another
// drive answers in its place (the user is asked whether to retry or go offline), and carries
// out the requests to start, stop and reset the firmware, to install firmware by the script
// "PackInst\Load.sct" of the program folder and to take the device offline. Its clients hear of
// every change of the status word through its provider's update procedure. Its task
// "StatusService" runs on the main scheduler with the actor "Status Service Actor". It needs the
// device's "VeskService" and "ModuleService". GUI thread only.
class TStatusService : public TDeviceService {
 public:
  enum TPollState : uint8_t {
    plIdle = 0,
    plInFlight = 1,  // a request or a setup runs
    plFirstPoll = 2,
    plShutDown = 3,
    plGoingOffline = 5,
  };

  // The status word's own values besides the drive's.
  static constexpr uint32_t kConnectionChanged = 0;
  static constexpr uint32_t kNoResponse = 1;
  static constexpr uint32_t kOtherDrive = 2;

  TStatusService(TDevice& device, TSLNamedCollection& config);
  ~TStatusService() override;

  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override {}

  // Requests carried out by the next step; each replaces the start, stop, reset and go-offline
  // requests still pending.
  void StartFirmware();
  void StopFirmware();
  void ResetDevice();
  void GoOffline();  // logs out first
  // Installs the firmware file by the installation script; a debug mode other than 0 runs the
  // script in the debugger. Why the script failed (TScriptTaskInterface::FailureMessage) goes to
  // report, a warning of the window that asked, else to a message box of the program.
  void RequestSetup(const std::string& file_name, uint8_t debug_mode,
                    std::function<void(const std::string& text)> report = {});

  uint32_t StatusWord() const { return status_word_; }
  bool DeviceOnline() const { return Bit(15); }
  bool FirmwareRunning() const { return Bit(14); }
  bool FirmwareStarting() const { return Bit(10); }
  bool StatusBit13() const { return Bit(13); }
  bool PartInstalled(int32_t index) const { return index >= 0 && index <= 2 && Bit(3 + index); }
  bool PartRunning(int32_t index) const { return index >= 0 && index <= 2 && Bit(index); }
  bool NoResponse() const { return Bit(0); }
  bool ConnectionLost() const { return Bit(1); }

  // The drive cannot be reached any more (the link to its server is gone): an online drive is
  // taken for one that does not answer, as an unanswered poll takes it, at once.
  void DriveUnreachable();

  TServiceProvider& Provider() { return provider_; }
  TPollState PollState() const { return poll_state_; }
  TStatusServiceTimes& Times() { return times_; }

 private:
  bool Bit(int bit) const { return (status_word_ >> bit & 1) != 0; }
  // Clears the requests that replace each other, then sets one.
  void Request(bool& flag);
  void WakeIfIdle();

  void Step();
  // The first request that applies, sent; the wait of the step.
  int32_t SendNextRequest();
  // False when the drive has no firmware to start.
  bool PutStart();
  void PutPoll();
  void GoOfflineNow();
  void ConnectionChanged();  // the device has gone offline
  void Setup();
  void SetupDone(const TScriptTaskInterface& task);

  // The actor's answer, by the poll state.
  void Done();
  void EvaluateRecords();
  void EvaluatePoll(uint8_t result);
  // The status word says that the drive does not answer; a running device is Connection Lost.
  void MarkNoResponse();
  // The identity words of the drive's first answer, which later answers must repeat.
  void KeepIdentity(const TGetStatusRecord& reply);
  // Another drive answers: the user retries or takes the device offline.
  void AskForOtherDrive();
  void SetStatusWord(uint32_t value);
  int ImageIndex() const;
  // The device changes its type only while it runs.
  bool DeviceRuns() const;

  TVeskService* connection_ = nullptr;
  TModuleServiceBase* module_service_ = nullptr;
  TStatusServiceTimes times_;
  TPollState poll_state_ = plIdle;
  uint32_t status_word_ = 0;
  bool start_ = false;
  bool stop_ = false;
  bool reset_ = false;
  bool setup_ = false;
  bool go_offline_ = false;
  bool identity_known_ = false;
  uint16_t identity_[3] = {};
  bool offline_with_logout_ = false;
  bool polled_after_line_loss_ = false;  // the poll in flight was sent while the line was gone
  std::string setup_file_;
  uint8_t setup_debug_mode_ = 0;
  std::function<void(const std::string& text)> setup_report_;
  TScriptTaskInterface* setup_task_ = nullptr;  // frees itself when it ends
  TServiceProvider provider_{this};
  TPooledActor actor_{"Status Service Actor"};
  TKxSignal signal_;
  TKxTask task_{"StatusService"};  // last: its step uses the members above
};

// How the message of another drive names the device's link: "COM1: ", "ID 5 on CAN: " or
// "IP Address: 192.168.0.10: ".
std::string LinkPrefix(const TDevice& device);

}  // namespace tav
