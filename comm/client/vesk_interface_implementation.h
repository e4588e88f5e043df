#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "comm/client/pooled_actor.h"
#include "comm/client/vesk_interface.h"

namespace tav {

class TVeskConnection;

// The Vesk interface of one connection: each operation puts one record of the connection's
// pattern for its command into the interface's own actor and sends it. A command the drive's
// generation lacks raises "VeskInterface.<operation>: not supported by this drive" and sends
// nothing. GUI thread only.
class TVeskInterfaceImplementation : public TVeskInterface {
 public:
  explicit TVeskInterfaceImplementation(const TVeskConnection& connection);

  void ReadMemory(uint32_t address) override;
  void WriteMemory(uint32_t address, uint32_t value) override;
  void WriteFlash(uint32_t address, uint32_t value) override;
  void StartProgram() override;
  void StopProgram() override;
  void OldStartProgram(uint32_t address) override;
  void EraseFlash(uint32_t address) override;
  void EraseFlashAll() override;
  void ResetDevice() override;
  void RebootDevice(uint8_t mode) override;
  void LoginDevice(const std::string& text) override;
  void DeviceLogout() override;
  void CopyRamToFlash(uint32_t first_address, uint32_t second_address, uint16_t length) override;
  void GetFirstEmptyAddr(uint32_t first_address, uint32_t second_address) override;
  void SetParWithUPID(const std::string& data) override;
  void GetParWithUPID(const std::string& data) override;
  void SetBlockUPID(const std::string& data) override;
  void GetBlockUPID(const std::string& data) override;
  void ClearInstancePar(uint32_t argument) override;
  void ClearInstanceAll(uint32_t argument) override;
  void SetInstanceDefPar(uint32_t argument) override;
  void GetInstanceTreeName(uint32_t argument) override;
  void UpdateUPIDList() override;
  void EraseMemory() override;
  void CurveSaveRamToFlash() override;
  void CTSaveRamToFlash() override;

  // The number of the operation in flight, 0 when none.
  uint8_t PendingOperation() const { return pending_; }

 private:
  // The connection's pattern for the operation's command, once the operation may run; the actor
  // is cleared for its record.
  template <class TPattern, class... TSubCode>
  const TPattern& Begin(const char* operation, uint8_t code, TSubCode... sub_code);
  // Sends the record as the operation of that number; store reads its answer on completion.
  void Send(uint8_t number, std::function<void()> store = nullptr);
  void Done();

  TPooledActor actor_{"Vesk Interface Actor"};
  const TVeskConnection& connection_;
  uint8_t pending_ = 0;
  std::function<void()> store_;
};

}  // namespace tav
