#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tav {

class TThreadClient;

// Result codes of the adapter that the program tells apart. 0 is success; a read gives the kind of
// the event it read (positive) or 0 when none waits.
enum TCanResult : int32_t {
  crOK = 0,
  crNoDevice = 0xFE00,     // no adapter or interface
  crNotInitialized = -99,  // the board was not initialised
  crParameterError = -1,
};

// Kinds of events a read gives.
enum TCanEventKind : int32_t {
  ceStandardData = 1,
  ceStandardRemote = 2,
  ceExtendedData = 9,
  ceExtendedRemote = 12,
};

constexpr uint32_t kCanExtendedIdentMax = 0x1FFFFFFF;
constexpr int32_t kCanMaxData = 8;
// The board number and output control value that the program's users of an adapter pass.
constexpr int32_t kCanBoardNumber = -1;
constexpr int32_t kCanOutputControl = -1;

// One entry of an adapter's event queue: a received frame.
struct TCanEvent {
  uint32_t Ident = 0;
  uint8_t DataLength = 0;
  std::array<uint8_t, kCanMaxData> Data{};
};

// What an adapter sets when events wait to be read: the thread client of a CAN port while the
// port is attached. Adapters may keep it after the port went; setting it then does nothing.
class TCanInterruptEvent {
 public:
  void Set();                          // any thread
  void Attach(TThreadClient* client);  // nullptr: the port is gone

 private:
  std::mutex lock_;
  TThreadClient* client_ = nullptr;
};

// One user's handle on a CAN adapter. Every call gives a result code of the adapter; the board
// is closed when the handle is freed. A handle is used from two threads at once: reads on the
// port thread, everything else on its user's thread.
class TCanAdapter {
 public:
  virtual ~TCanAdapter() = default;

  virtual int32_t InitializeBoard(int32_t board) = 0;
  virtual int32_t CloseBoard() = 0;
  virtual int32_t ResetBoard() = 0;
  virtual int32_t ResetChip() = 0;
  // Bit timing: prescaler, synchronisation jump width, time segments 1 and 2, sampling mode.
  virtual int32_t InitializeChip(int32_t prescaler, int32_t jump_width, int32_t segment1,
                                 int32_t segment2, int32_t sampling) = 0;
  virtual int32_t InitializeChip2(int32_t prescaler, int32_t jump_width, int32_t segment1,
                                  int32_t segment2, int32_t sampling) = 0;
  virtual int32_t SetMode(int32_t mode, int32_t option) = 0;
  virtual int32_t SetMode2(int32_t mode, int32_t option) = 0;
  virtual int32_t SetOutputControl(int32_t value) = 0;
  virtual int32_t SetOutputControl2(int32_t value) = 0;
  // A frame passes when the bits its mask sets equal those of the code; mask 0 passes all.
  virtual int32_t SetAcceptance(uint32_t standard_code, uint32_t standard_mask,
                                uint32_t extended_code, uint32_t extended_mask) = 0;
  virtual int32_t SetAcceptance2(uint32_t standard_code, uint32_t standard_mask,
                                 uint32_t extended_code, uint32_t extended_mask) = 0;
  virtual int32_t EnableFifo() = 0;
  virtual int32_t StartChip() = 0;
  virtual int32_t SetInterruptEvent(std::shared_ptr<TCanInterruptEvent> event) = 0;
  virtual int32_t ReadAc(TCanEvent& event) = 0;
  virtual int32_t SendData(uint32_t ident, int32_t extended, int32_t count,
                           const uint8_t* data) = 0;
};

// Makes a new handle; the program installs the back end at start-up, tests their own.
using TCanAdapterFactory = std::function<std::unique_ptr<TCanAdapter>()>;

void SetCanAdapterFactory(TCanAdapterFactory factory);  // none: no back end
std::unique_ptr<TCanAdapter> NewCanAdapter();           // nullptr without a back end

// Whether the frame passes a code and mask: the bits the mask sets must match.
inline bool CanAccepts(uint32_t ident, uint32_t code, uint32_t mask) {
  return ((ident ^ code) & mask) == 0;
}

}  // namespace tav
