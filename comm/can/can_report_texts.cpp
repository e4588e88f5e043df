/*
 * Turns adapter result codes and frames into report lines. Each start step looks its code up in
 * its own table, in the shared driver table or in both, and codes without an entry appear as
 * numbers. Event results without an entry give an empty line, which tells the caller to report
 * nothing. The functions keep no state, so they can be called from several threads.
 */
#include "comm/can/can_report_texts.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "runtime/text/format.h"

namespace tav {

namespace {

using TReason = std::pair<int32_t, const char*>;

// Indexed by TCanStartStep, so the order must follow that enum; a step added there needs its name
// at the same place here.
constexpr std::array<const char*, 8> kStepNames = {
    "Board initialization", "Reset Board",    "Reset Chip",       "Chip initialization",
    "Set output control",   "Set acceptance", "Enable fifo mode", "Start chip",
};

// Failures every step after the board's initialisation may meet.
constexpr std::initializer_list<TReason> kDriverReasons = {
    {-605, "Internal driver error"},
    {-603, "Communication via USB pipe broken"},
    {-99, "Board not initialized"},
    {-4, "Communication error between host and interface"},
};

constexpr std::initializer_list<TReason> kBoardReasons = {
    {0xFE00, "No CAN device or driver found"},
    {0xFE08, "Wrong driver DLL version"},
    {0xFE09, "Wrong driver version"},
    {0xFE0A, "Not enough memory"},
    {0xFE0B, "Too many devices"},
    {0xFE0E, "Device already open"},
    {0xFE0F, "Device already exists"},
    {0xFE11, "Resource conflict"},
    {0xFE12, "Resource conflict access error"},
};

// Reason searches no other table for this step, which is why codes such as -603, -99 and -4 are
// listed here as well as in kDriverReasons.
constexpr std::initializer_list<TReason> kResetBoardReasons = {
    {-614, "Wrong version of boot firmware"},
    {-603, "Communication via USB pipe broken"},
    {-99, "Board not initialized"},
    {-39, "No CAN-AC2-PCI plugged in"},
    {-38, "Error initializing chip"},
    {-27, "Error reading PCI parameter"},
    {-26, "PCI chip not supported"},
    {-25, "Bad response after program start"},
    {-24, "No response after program start"},
    {-23, "Invalid record type"},
    {-22, "Invalid program start address"},
    {-21, "SRAM seems to be damaged"},
    {-20, "Bad response from card"},
    {-18, "Invalid IRQ number"},
    {-17, "No physical memory"},
    {-16, "No card present"},
    {-7, "Firmware checksum error"},
    {-6, "Firmware data format error"},
    {-4, "Communication error between host and interface"},
};

constexpr std::initializer_list<TReason> kStartChipReasons = {
    {-613, "Failed to start communication between host and interface"},
    {-612, "Not enough memory"},
};

// Extended data frames are missing here because CanEventText builds their line itself. Leaving a
// code out keeps it from being reported; 0 is such a code.
constexpr std::initializer_list<TReason> kEventTexts = {
    {1, "Standard data frame received"},
    {2, "Standard remote frame received"},
    {3, "Transmission of a standard data frame is confirmed"},
    {4, "Overrun of the remote transmit FIFO"},
    {5, "Change of bus status"},
    {8, "Transmission of a standard remote frame is confirmed"},
    {10, "Transmission of an extended data frame is confirmed"},
    {11, "Transmission of an extended remote frame is confirmed"},
    {12, "Extended remote frame received"},
    {15, "Error frame detected"},
    {-605, "Internal driver error"},
    {-603, "Communication via USB pipe broken"},
    {-99, "Board not initialized"},
    {-4, "Communication error between host and interface"},
    {-1, "Function not successful"},
};

const char* Find(std::initializer_list<TReason> reasons, int32_t code) {
  for (const auto& [known, text] : reasons) {
    if (known == code) return text;
  }
  // Null means that the code is unknown; callers must test for it before making a string.
  return nullptr;
}

const char* Reason(TCanStartStep step, int32_t code) {
  switch (step) {
    case ssBoardInitialization:
      return Find(kBoardReasons, code);
    case ssResetBoard:
      return Find(kResetBoardReasons, code);
    case ssStartChip:
      // The step's own codes come first, and others go on to the shared checks below: -612 gives
      // "Not enough memory", while -99 is found in kDriverReasons.
      if (const char* text = Find(kStartChipReasons, code)) return text;
      break;
    default:
      break;
  }
  if (code == crParameterError) return "Parameter error";
  return Find(kDriverReasons, code);
}

}  // namespace

std::string CanStepText(TCanStartStep step, int32_t result) {
  const std::string name = kStepNames[step];
  if (result == crOK) return name + " ok";
  // Must stand before the call of Reason, which would otherwise add "Parameter error" to the line
  // for this step.
  if (step == ssResetChip && result == crParameterError) return name + " failed";
  if (const char* reason = Reason(step, result)) return name + " failed: " + reason;
  // Resetting the board with result -99 gives "Reset Board failed: Board not initialized"; -5 is
  // not in its table and gives "Reset Board failed: Error Code -5".
  return Format("%s failed: Error Code %d", name, result);
}

std::string CanAcceptanceText(uint32_t extended_code, uint32_t extended_mask) {
  // Eight hexadecimal digits with leading zeros; master node 255 shows as CodeXtd 10001FE0h and
  // MaskXtd 1E001FE0h.
  return Format("Set acceptance ok (CodeXtd: %.8Xh, MaskXtd: %.8Xh)", extended_code, extended_mask);
}

std::string CanEventText(int32_t result, const TCanEvent& event, int32_t shown) {
  if (result == ceExtendedData) {
    std::string text = Format("Extended data frame received: Ident: %.8Xh , Data: ", event.Ident);
    // Stops at 8 bytes even if the event states a greater length, so the read stays within a
    // frame's data. With shown 0 a frame of two bytes ends in "** ** ", which still reveals its
    // length.
    for (int i = 0; i < event.DataLength && i < kCanMaxData; ++i) {
      text += i < shown ? Format("%.2X ", event.Data[static_cast<size_t>(i)]) : "** ";
    }
    return text;
  }
  const char* text = Find(kEventTexts, result);
  // A std::string must not be made from a null pointer, so an unknown result becomes an empty
  // text.
  return text ? text : "";
}

std::string CanSendText(uint32_t ident, const uint8_t* data, int32_t count, bool ok,
                        int32_t shown) {
  std::string text = Format("Send Ident %.8Xh , Data:", ident);
  // The caller must supply count readable bytes, as no limit is applied here. With count 3, shown
  // 1 and a first byte of 10, the data reads " 0A ** **".
  for (int32_t i = 0; i < count; ++i) text += i < shown ? Format(" %.2X", data[i]) : " **";
  return text + (ok ? ": ok" : ": failed");
}

}  // namespace tav
