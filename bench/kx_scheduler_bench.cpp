// Cost of one scheduler step over rings of 1, 100 and 1000 ready tasks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/short_form.h"
#include "runtime/tasks/kx_scheduler.h"

namespace tav {
namespace {

void BM_SchedulerStep(benchmark::State& state) {
  TKxScheduler scheduler;
  // Declared after the scheduler, so the tasks are destroyed before it; held by pointer, so a
  // growing vector leaves tasks already started at their addresses.
  std::vector<std::unique_ptr<TKxTask>> tasks;
  int64_t steps = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    tasks.push_back(std::make_unique<TKxTask>(scheduler, "T"));
    // The body neither waits nor terminates, so the ring stays full of ready tasks.
    tasks.back()->OnExecute = [&steps](TKxTask&) { ++steps; };
    tasks.back()->Start();
  }
  for (auto _ : state) scheduler.RunStep();
  benchmark::DoNotOptimize(steps);
  // One item is one RunStep call, whatever the ring size.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SchedulerStep)->ArgsProduct({bench::FullCases({1, 100, 1000})});

}  // namespace
}  // namespace tav
