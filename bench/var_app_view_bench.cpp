// A cyclic pass of the watch window over a section of 100 UInt16 device variables: one variable
// per turn of the variable service's provider, each read through the Vesk server and the RS232
// driver from the drive simulator on a pseudo-terminal, the list of 100 rows refreshed after
// each. Each iteration puts beside it, under the same load of the machine, 100 bare exchanges of
// the same read frames with a second simulator and 100 brackets of one variable each straight on
// the service, the window not shown. Counters: "bare_us", "brackets_us" and "pass_us" for the
// 100 variables; "adds_per_variable_us" = (pass_us - bare_us) / 100, what everything above the
// line adds; "window_adds_per_variable_us" = (pass_us - brackets_us) / 100, what the window adds
// (its turn and the refresh of the rows), whose goal is a tenth of one variable's wire time at
// 38,400 baud ("goal_us": two 7-byte frames of 10 bits a byte, 3.65 ms). The same with
// "_cpu_us" count the processor time of all threads, apart from the waits of a loaded machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/short_form.h"
#include "bench/variable_drive_line.h"
#include "data/views/var_app_view_factory.h"
#include "data/views/var_app_view_form.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "tests/support/cpu_time.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVariables = 100;
constexpr double kGoalMicroseconds = 0.1 * 2 * 7 * 10 * 1e6 / 38400;

// The watch window of the section "Drive", reading cyclically whenever it is shown.
class WatchBench {
 public:
  WatchBench() {
    view_ = &line_.Manager().SectionViews()->GetView();
    form_ = dynamic_cast<TVarAppViewForm*>(view_->Panel()->Owner());
    form_->AcReadAllCyc->SetChecked(true);
    panel_host_->SetParent(&host_);
    status_host_->SetParent(&host_);
  }

  VariableDriveLine& Line() { return line_; }

  // Shows the window with every value unread and times its next cyclic pass, from its first
  // request until the last row shows its value.
  Clock::duration Pass(double& cpu_seconds) {
    line_.Forget();
    view_->Activate(entry_.get(), panel_host_, status_host_, nullptr);
    TListView& list = *form_->ListView;
    if (list.Count() != kVariables) throw std::runtime_error("the window lists too few rows");
    line_.RunUntil([this] { return form_->PendingRequest() == TVarAppViewForm::rqCyclicRead; });
    const auto start = Clock::now();
    const double cpu_start = test::ProcessCpuSeconds();
    line_.RunUntil([&list] { return list.Item(kVariables - 1)->SubItem(0) != "---"; });
    const auto time = Clock::now() - start;
    cpu_seconds += test::ProcessCpuSeconds() - cpu_start;
    for (int i = 0; i < kVariables; ++i) {
      if (list.Item(i)->SubItem(0) == "---") throw std::runtime_error("a row was not read");
    }
    view_->Deactivate();
    return time;
  }

 private:
  TApplication application_;  // the windows' application, before them and after
  VariableDriveLine line_{kVariables, std::make_unique<TVarAppViewFactory>()};
  TTreeView tree_view_{nullptr};
  TEntryManager entries_{line_.Devices().Model(), tree_view_};
  std::unique_ptr<TEntryItem> entry_ =
      std::make_unique<TEntryItem>(entries_, line_.Section().ModelItem());
  TApplicationView* view_ = nullptr;
  TVarAppViewForm* form_ = nullptr;
  TForm host_{nullptr};
  TPanel* panel_host_ = new TPanel(&host_);
  TPanel* status_host_ = new TPanel(&host_);
};

void BM_WatchPass(benchmark::State& state) {
  BareVariableLine bare(kVariables);
  WatchBench watch;
  Clock::duration bare_time{}, brackets_time{}, pass_time{};
  double bare_cpu = 0, brackets_cpu = 0, pass_cpu = 0;  // seconds
  for (auto _ : state) {
    auto start = Clock::now();
    double cpu_start = test::ProcessCpuSeconds();
    bare.Exchanges();
    bare_time += Clock::now() - start;
    bare_cpu += test::ProcessCpuSeconds() - cpu_start;

    watch.Line().Forget();
    start = Clock::now();
    cpu_start = test::ProcessCpuSeconds();
    for (size_t i = 0; i < kVariables; ++i) watch.Line().Bracket(i, 1);
    brackets_time += Clock::now() - start;
    brackets_cpu += test::ProcessCpuSeconds() - cpu_start;

    pass_time += watch.Pass(pass_cpu);
  }
  const double passes = static_cast<double>(state.iterations());
  const auto micros = [passes](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / passes;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["brackets_us"] = micros(brackets_time);
  state.counters["pass_us"] = micros(pass_time);
  state.counters["adds_per_variable_us"] = (micros(pass_time) - micros(bare_time)) / kVariables;
  state.counters["window_adds_per_variable_us"] =
      (micros(pass_time) - micros(brackets_time)) / kVariables;
  state.counters["adds_per_variable_cpu_us"] = (pass_cpu - bare_cpu) * 1e6 / passes / kVariables;
  state.counters["window_adds_per_variable_cpu_us"] =
      (pass_cpu - brackets_cpu) * 1e6 / passes / kVariables;
  state.counters["goal_us"] = kGoalMicroseconds;
}
BENCHMARK(BM_WatchPass)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(10))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
