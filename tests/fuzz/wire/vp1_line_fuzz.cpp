// Fuzz target: bytes from the line into the gateway's receiver, between requests of any code and
// lines that stop taking bytes. Every request gets at most one "still working" reply and then at
// most one final reply, each of its own code, with a status of 0, 1 or FF, never more than a
// telegram holds; a reply never comes while no request is pending; nothing is written that is
// longer than a line reset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/gateway/vp1_protocol.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool line_fails = false;
  bool in_request = false;
  uint8_t code = 0;
  int busy_replies = 0;
  int final_replies = 0;
  TVp1Protocol protocol(
      [&](const std::string& bytes) {
        Check(!bytes.empty() && bytes.size() <= 256);
        return !line_fails;
      },
      [&](const std::string& reply) {
        Check(in_request);
        Check(reply.size() >= 2 && reply.size() <= 255);
        Check(static_cast<uint8_t>(reply[0]) == code);
        const auto status = static_cast<uint8_t>(reply[1]);
        Check(final_replies == 0);
        if (status == 1) {
          Check(reply.size() == 2 && ++busy_replies == 1);
        } else {
          Check(status == 0 || status == 0xFF);
          ++final_replies;
        }
      });
  fuzz::FuzzInput input(data, size);
  while (!input.Empty()) {
    const uint8_t op = input.Byte();
    switch (op % 4) {
      case 0: {
        const std::string request = input.Bytes(op >> 2);
        in_request = !request.empty();
        code = in_request ? static_cast<uint8_t>(request[0]) : 0;
        busy_replies = final_replies = 0;
        if (!protocol.Request(request)) in_request = false;
        break;
      }
      case 1:
        line_fails = !line_fails;
        break;
      default:
        for (char byte : input.Bytes(op >> 2)) protocol.ReceiveByte(static_cast<uint8_t>(byte));
        break;
    }
    if (protocol.Pending()) Check(in_request && final_replies == 0);
  }
  return 0;
}
