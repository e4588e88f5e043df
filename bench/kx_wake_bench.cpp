// Cross-thread wake: two tasks on two threaded schedulers hand a turn to each other through
// signals, beside two bare threads doing the same with a mutex and a condition variable.
// Each round trip is two wakes of a waiting thread.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {
namespace {

constexpr int kRoundTrips = 10000;

void BM_TaskPingPong(benchmark::State& state) {
  TKxScheduler ping_scheduler("Ping"), pong_scheduler("Pong");
  TKxSignal ping_signal, pong_signal;
  for (auto _ : state) {
    int rounds = kRoundTrips;
    std::promise<void> done;
    TKxTask ping(ping_scheduler, "Ping"), pong(pong_scheduler, "Pong");
    ping.OnExecute = [&](TKxTask& t) {
      if (rounds-- == 0) {
        t.Terminate();
        done.set_value();
        return;
      }
      ping_signal.SetSignal(false);
      pong_signal.SetSignal(true);
      t.WaitFor(ping_signal, KxInfinite);
    };
    bool pong_waited = false;
    pong.OnExecute = [&](TKxTask& t) {
      if (pong_waited) {
        pong_signal.SetSignal(false);
        ping_signal.SetSignal(true);
      }
      pong_waited = true;
      t.WaitFor(pong_signal, KxInfinite);
    };
    pong.Start();
    ping.Start();
    done.get_future().wait();
    pong.Stop();
  }
  state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_TaskPingPong)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CondVarPingPong(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex lock;
    std::condition_variable changed;
    int turn = 0;  // 0 ping, 1 pong, 2 end
    std::thread pong([&] {
      std::unique_lock guard(lock);
      while (true) {
        changed.wait(guard, [&] { return turn != 0; });
        if (turn == 2) return;
        turn = 0;
        changed.notify_all();
      }
    });
    {
      std::unique_lock guard(lock);
      for (int i = 0; i < kRoundTrips; ++i) {
        turn = 1;
        changed.notify_all();
        changed.wait(guard, [&] { return turn == 0; });
      }
      turn = 2;
      changed.notify_all();
    }
    pong.join();
  }
  state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_CondVarPingPong)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
