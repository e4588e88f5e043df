// Fuzz target: answers to the CAN and Ethernet scans, as drives or anything else on the bus and
// the net may send them. Every answer is taken or dropped with a line for the scan window; a
// listed drive's name holds no 0 byte and an Ethernet name at most 32 characters; the lists stay
// in the order of their keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scan/can_scan_list.h"
#include "app/scan/eth_scan_list.h"
#include "comm/server/protocol_values.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckCANList(const TCANScanList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCANDeviceInfo& drive = list.At(i);
    Check(TCANScanList::IsAcceptedVersion(drive.ProtocolVersion));
    Check(drive.Name.find('\0') == std::string::npos);
    if (i > 0) Check(TCANScanList::Key(list.At(i - 1).MacID) < TCANScanList::Key(drive.MacID));
  }
}

void CheckETHList(const TETHScanList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TETHDeviceInfo& drive = list.At(i);
    Check(drive.ProtocolVersion == '0' || drive.ProtocolVersion == '1');
    Check(drive.Name.size() <= 32 && drive.Name.find('\0') == std::string::npos);
    Check(drive.MACAddress >> 48 == 0);
    Check(drive.Status <= TETHDeviceInfo::esBusy);
    if (i > 0) Check(IPToStrPadded(list.At(i - 1).IPAddress) < IPToStrPadded(drive.IPAddress));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  TCANScanList can;
  TETHScanList eth;
  eth.Clear({0x7F00000B});
  while (!input.Empty()) {
    const uint8_t op = input.Byte();
    const uint8_t node = input.Byte();
    const std::string answer = input.Bytes(input.Byte());
    switch (op % 4) {
      case 0:
        Check(!can.TakeVersionAnswer(node, answer).empty());
        break;
      case 1:
        can.TakeNameAnswer(node, answer);
        break;
      case 2:
        can.ResetAnswerCount();
        break;
      default: {
        const auto sender = 0x7F000000u | static_cast<uint32_t>(node);
        const auto line = eth.TakeAnswer(answer, sender);
        Check(line.has_value() == (answer.size() >= TETHScanList::kMinAnswerSize));
        break;
      }
    }
  }
  CheckCANList(can);
  CheckETHList(eth);
  return 0;
}
