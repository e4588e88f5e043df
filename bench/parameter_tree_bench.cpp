// A generated module of 10,000 or 40,000 records (a directory of 2,000 children with help texts,
// then groups of a directory, 20 booleans that set 20 visibility flags, an enumeration with four
// choices and 24 numbers shown by those flags), timed as the bare decode of its text beside the
// load of a drive's tree from the text: decode, LoadModule, TreeLoaded and one UpdateVisibility,
// in one update of the model tree. Between the load and the update every node takes its default,
// as an offline drive's read gives it, with the clock stopped, so that the booleans set their
// flags. Both count records, so that their times per record compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/short_form.h"
#include "data/parameters/parameter_service.h"
#include "device/model/model_manager.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/data/parameters/parameter_world.h"

namespace tav {
namespace {

constexpr int32_t kBigDirectory = 2000;
constexpr int32_t kFlags = 20;
constexpr int32_t kEnumChoices = 4;
constexpr int32_t kNumbers = 24;
constexpr int32_t kGroup = 1 + kFlags + 1 + kEnumChoices + kNumbers;

TRef<TSLObject> Decode(const std::string& text) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, false);
}

std::string Flag(int32_t index) { return "'Flag" + std::to_string(index % kFlags) + "'"; }

// The values of a record of the base keys, followed by the type's own.
std::string Values(int32_t upid, int32_t device_upid, int32_t level, const std::string& caption,
                   const std::string& use_flag, const std::string& more) {
  return "[A " + std::to_string(upid) + " " + std::to_string(device_upid) + " " +
         std::to_string(level) + " '" + caption + "' 15 15 " + use_flag + " " + more + "]";
}

std::string ModuleText(int32_t records) {
  const std::string base =
      "/UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 /UseVFlag '' ";
  std::string text =
      "[D /Units [A [D /UUID 1 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 "
      "/SIScale 1.0E-6 /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 "
      "/ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]]\n"
      "/VisibilityFlags [A";
  for (int32_t i = 0; i < kFlags; ++i) text += " [D /Type 'B' /Name " + Flag(i) + "]";
  text += "]\n/RecordTypes [A [D:Directory " + base + "] [D:Bool " + base +
          "/SetVFlag [A] /DefValue 0] [D:UInt16 " + base +
          "/UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0 /HelpTextDict [D]] [D:EnumDir16 " + base +
          "/DefValue 0] [D:EnumChild16 " + base + "/ChildValue 0]]\n/ParameterArray [A\n";
  int32_t upid = 1;
  int32_t no_value = 0x10000;
  const auto add = [&](const std::string& type, int32_t level, const std::string& use_flag,
                       const std::string& more, bool has_value) {
    const int32_t device_upid = has_value ? upid : no_value++;
    text += "[R @" + type + " " +
            Values(upid, device_upid, level, "P" + std::to_string(upid), use_flag, more) + "]\n";
    ++upid;
  };
  add("Directory", 1, "''", "", false);
  for (int32_t i = 0; i < kBigDirectory && upid <= records; ++i) {
    add("UInt16", 2, "''",
        "1 5 0 1000 [D /English 'Limits the speed.<BR>See <UPID>" +
            std::to_string(100000 + upid % 1000 + 1).substr(1) + "']",
        true);
  }
  while (upid + kGroup - 1 <= records) {
    add("Directory", 1, "''", "", false);
    for (int32_t i = 0; i < kFlags; ++i) add("Bool", 2, "''", "[A " + Flag(i) + "] 1", true);
    add("EnumDir16", 2, "''", "0", true);
    for (int32_t i = 0; i < kEnumChoices; ++i) add("EnumChild16", 3, "''", std::to_string(i), false);
    for (int32_t i = 0; i < kNumbers; ++i) add("UInt16", 2, Flag(i), "1 5 0 1000 [D]", true);
  }
  while (upid <= records) add("Directory", 1, "''", "", false);
  return text + "]]\n";
}

void SetRecords(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["records"] = static_cast<double>(state.range(0));
}

void BM_DecodeModule(benchmark::State& state) {
  const std::string text = ModuleText(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Decode(text).Get());
  SetRecords(state);
}
// Long enough that the larger module runs more than once after its first touch of fresh memory.
BENCHMARK(BM_DecodeModule)
    ->ArgsProduct({bench::FullCases({10'000, 40'000})})
    ->MinTime(bench::FullMinTime(2))
    ->Unit(benchmark::kMillisecond);

void BM_LoadTree(benchmark::State& state) {
  static test::ParameterWorld& world = *new test::ParameterWorld(Decode);
  const std::string text = ModuleText(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    TDevice& device = world.OpenDrive("USER");
    TParameterService& service = test::ParameterWorld::Parameters(device);
    state.ResumeTiming();
    {
      TModelUpdate update(device.Manager().Model());
      const TRef<TSLObject> module = Decode(text);
      service.LoadModule("Generated", As<TSLDictionary>(module.Get()));
      service.IterateAll([](TParameter& node, bool&) { node.TreeLoaded(false); });
      state.PauseTiming();
      service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usMetric); });
      state.ResumeTiming();
      service.UpdateVisibility();
    }
    state.PauseTiming();
    if (service.GetTopDirectoryCount() == 0) state.SkipWithError("the module did not load");
    world.CloseDrive(device);
    state.ResumeTiming();
  }
  SetRecords(state);
}
BENCHMARK(BM_LoadTree)
    ->ArgsProduct({bench::FullCases({10'000, 40'000})})
    ->MinTime(bench::FullMinTime(2))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
