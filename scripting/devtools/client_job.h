#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "device/services/service_watch.h"

namespace tav {

class TBasicVeskService;

// One request of the device actor, filled in place: a job keeps the values of its earlier use
// until they are overwritten.
struct TClientJob {
  enum TType : uint8_t {
    jtStartProgram = 1,
    jtStopProgram = 2,
    jtResetDevice = 3,
    jtEraseFlash = 4,
    jtReadWord = 5,
    jtWriteWord = 6,
    jtWriteFlashWord = 7,
  };
  // Every type but the read calls back with its result and the requester's tag.
  using TDoneEvent = std::function<void(uint8_t result, int32_t tag)>;
  // The read calls back with the word as well, 0 unless the result is 0.
  using TReadEvent = std::function<void(uint8_t result, uint32_t word, int32_t tag)>;

  uint8_t Type = 0;
  TBasicVeskService* Service = nullptr;  // nullptr once a logout has freed it
  uint32_t Address = 0;
  uint32_t Data = 0;  // the word to write, or the word read
  uint8_t Result = 0;
  int32_t Tag = 0;
  TDoneEvent OnDone;
  TReadEvent OnRead;
  std::unique_ptr<TServiceWatch> Watch;  // of Service while the job is queued
};

}  // namespace tav
