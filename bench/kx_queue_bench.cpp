// Messages per second from one thread to a task on another: through TKxQueue (pooled message,
// dispatched by node index, received one per step), beside a bare mutex+deque queue of strings
// whose consumer thread takes one item per lock. Both carry the same 16-byte payload.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"

namespace tav {
namespace {

constexpr int kMessages = 100000;
const std::string kPayload = "0123456789ABCDEF";

void CreateMessaging() {
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  if (!MessageDispatcher) KxCreateMessageDispatcher();
}

void BM_KxQueue(benchmark::State& state) {
  CreateMessaging();
  TKxQueue sender_queue, receiver_queue;
  sender_queue.LogOn(0);
  const uint16_t receiver_address = receiver_queue.LogOn(0).Index();
  auto scheduler = std::make_unique<TKxScheduler>("Receiver");
  TKxTask receiver(*scheduler, "Receiver");
  std::promise<void>* round_done = nullptr;  // set before the round's first message is sent
  size_t received = 0, bytes = 0;
  receiver.OnExecute = [&](TKxTask& t) {
    if (TKxMessage* message = receiver_queue.GetMessage()) {
      bytes += message->GetText().size();
      KxFreeMessage(message);
      if (++received % kMessages == 0) round_done->set_value();
    }
    t.WaitFor(receiver_queue, KxInfinite);
  };
  receiver.Start();
  for (auto _ : state) {
    std::promise<void> done;
    round_done = &done;
    for (int i = 0; i < kMessages; ++i) {
      TKxMessage* message = KxGetMessage();
      message->SetReceiver(receiver_address, 0, 1);
      message->SetText(kPayload);
      sender_queue.SendMessage(message);
    }
    done.get_future().wait();
  }
  receiver.Stop();
  scheduler.reset();  // joins its thread, which may still be inside the receiver's last step
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_KxQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MutexDequeQueue(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex lock;
    std::condition_variable not_empty;
    std::deque<std::string> queue;
    size_t bytes = 0;
    std::thread receiver([&] {
      for (int received = 0; received < kMessages; ++received) {
        std::string message;
        {
          std::unique_lock guard(lock);
          not_empty.wait(guard, [&] { return !queue.empty(); });
          message = std::move(queue.front());
          queue.pop_front();
        }
        bytes += message.size();
      }
    });
    for (int i = 0; i < kMessages; ++i) {
      {
        std::lock_guard guard(lock);
        queue.push_back(kPayload);
      }
      not_empty.notify_one();
    }
    receiver.join();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_MutexDequeQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
