#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

// Single device commands, one at a time, for code outside the services (the scripts above all):
// each operation sends one command and calls OnDone when the answer is in, after which Result
// holds the drive's status or the server's result code (0 success) and the fields below what the
// operation answers. An operation called while another is pending raises
// "VeskInterface.<operation>: interface not ready" and changes nothing.
class TVeskInterface {
 public:
  using TDoneEvent = std::function<void(TVeskInterface& vesk_interface)>;

  virtual ~TVeskInterface() = default;

  virtual void ReadMemory(uint32_t address) = 0;  // Value: the word read
  virtual void WriteMemory(uint32_t address, uint32_t value) = 0;
  virtual void WriteFlash(uint32_t address, uint32_t value) = 0;
  virtual void StartProgram() = 0;
  virtual void StopProgram() = 0;
  virtual void OldStartProgram(uint32_t address) = 0;  // starts a program at an address
  virtual void EraseFlash(uint32_t address) = 0;       // the sector at the address
  virtual void EraseFlashAll() = 0;
  virtual void ResetDevice() = 0;
  virtual void RebootDevice(uint8_t mode) = 0;
  virtual void LoginDevice(const std::string& text) = 0;
  virtual void DeviceLogout() = 0;
  virtual void CopyRamToFlash(uint32_t first_address, uint32_t second_address, uint16_t length) = 0;
  virtual void GetFirstEmptyAddr(uint32_t first_address, uint32_t second_address) = 0;  // Value
  // Parameters by UPID: the request data after the command code as the caller gives them; the
  // reads answer AnswerText.
  virtual void SetParWithUPID(const std::string& data) = 0;
  virtual void GetParWithUPID(const std::string& data) = 0;
  virtual void SetBlockUPID(const std::string& data) = 0;
  virtual void GetBlockUPID(const std::string& data) = 0;
  virtual void ClearInstancePar(uint32_t argument) = 0;
  virtual void ClearInstanceAll(uint32_t argument) = 0;
  virtual void SetInstanceDefPar(uint32_t argument) = 0;
  virtual void GetInstanceTreeName(uint32_t argument) = 0;  // AnswerText: the reply text
  virtual void UpdateUPIDList() = 0;
  virtual void EraseMemory() = 0;
  virtual void CurveSaveRamToFlash() = 0;
  virtual void CTSaveRamToFlash() = 0;

  TDoneEvent OnDone;
  std::string AnswerText;
  uint32_t Value = 0;    // the word read, the value to write, or the address found
  uint32_t Address = 0;  // of the last word or erase operation
  uint8_t Result = 0;
};

}  // namespace tav
