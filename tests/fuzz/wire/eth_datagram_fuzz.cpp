// Fuzz target: datagrams from drives into the Ethernet driver, between claims and releases of
// their addresses and deliveries on the scheduler. Every handler gets exactly the telegrams of 1 to
// 255 bytes that came from its address while it was claimed and were delivered before its
// release, in order and at its address's place of the moment; nothing else reaches anyone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "comm/eth/eth_driver.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/thread_manager.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tav;

constexpr uint32_t kFirstAddress = 0xC0A8000A;  // 192.168.0.10 and the five after it
constexpr int kAddresses = 6;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The driver stays open over all inputs; its deliveries run on a scheduler stepped here.
struct TBench {
  TBench() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    driver.Open(scheduler, thread_manager);
  }
  TKxScheduler scheduler;
  TThreadManager thread_manager{"VeskServer"};
  TETHDriver driver;
};

// What each claim of an address must receive: the claims are numbered in order.
struct TModel {
  std::map<int, int> claim_of;                        // address index -> its current claim
  std::map<int, std::vector<std::string>> queued;     // claim -> telegrams not yet delivered
  std::map<int, std::vector<std::string>> expected;   // claim -> telegrams it must have got
  std::map<int, std::vector<std::string>> delivered;  // claim -> what it got
  std::string last_datagram;
  int claims = 0;
};

void Deliver(TBench& bench, TModel& model) {
  while (bench.scheduler.ReadyCount() > 0) bench.scheduler.RunStep();
  for (auto& [claim, telegrams] : model.queued) {
    model.expected[claim].insert(model.expected[claim].end(), telegrams.begin(), telegrams.end());
    telegrams.clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBench bench;
  TETHDriver& driver = bench.driver;
  TModel model;
  model.last_datagram = driver.LastDatagram();
  fuzz::FuzzInput input(data, size);
  while (!input.Empty()) {
    const uint8_t op = input.Byte();
    const int index = (op >> 2) % kAddresses;
    const uint32_t address = kFirstAddress + static_cast<uint32_t>(index);
    switch (op % 4) {
      case 0: {  // a datagram, possibly longer than any telegram
        size_t length = input.Byte();
        if (op & 0x80) length += 200;
        const std::string datagram = input.Bytes(length);
        driver.UDPServerRead(datagram, address);
        const auto claim = model.claim_of.find(index);
        if (claim != model.claim_of.end() && !datagram.empty() && datagram.size() <= 255) {
          model.queued[claim->second].push_back(datagram);
          model.last_datagram = datagram;
        }
        break;
      }
      case 1: {  // a claim
        const int claim = model.claims++;
        const uint8_t result = driver.SetChannel(
            static_cast<int32_t>(address),
            [&model, claim, address](uint8_t place, const std::string& telegram) {
              Check(place == bench.driver.IndexOfAddress(address));
              model.delivered[claim].push_back(telegram);
            });
        Check((result == prOK) == !model.claim_of.count(index));
        if (result == prOK) model.claim_of[index] = claim;
        break;
      }
      case 2: {  // a release drops what is still queued for the address
        const auto claim = model.claim_of.find(index);
        if (claim != model.claim_of.end()) {
          model.queued.erase(claim->second);
          model.claim_of.erase(claim);
        }
        driver.SetChannel(static_cast<int32_t>(address), nullptr);
        break;
      }
      default:
        Deliver(bench, model);
        break;
    }
  }
  Deliver(bench, model);
  for (int i = 0; i < kAddresses; ++i) {
    driver.SetChannel(static_cast<int32_t>(kFirstAddress + static_cast<uint32_t>(i)), nullptr);
  }
  Check(driver.OpenChannelCount() == 0);
  Check(driver.LastDatagram() == model.last_datagram);
  for (int claim = 0; claim < model.claims; ++claim) {
    Check(model.delivered[claim] == model.expected[claim]);
  }
  return 0;
}
