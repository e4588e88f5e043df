// The outliner filling a tree view from a nested dictionary of 50,000 elements, beside a bare
// ForEach that makes the same node texts: the debugger refreshes its views at every step.
#include <benchmark/benchmark.h>

#include <string>

#include "script/composites/sl_dictionary.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "scripting/debugger/outliner.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// 50 dictionaries of 999 values each: 50,000 elements.
TRef<TSLDictionary> NestedDictionary() {
  auto root = MakeRef<TSLDictionary>();
  for (int d = 0; d < 50; ++d) {
    auto inner = MakeRef<TSLDictionary>();
    for (int i = 0; i < 999; ++i) {
      const std::string name = "v" + std::to_string(i);
      if (i % 2 == 0) {
        inner->SetObjWithName(name, MakeRef<TSLLongint>(i).Get());
      } else {
        inner->SetObjWithName(name, MakeRef<TSLString>("text " + std::to_string(i)).Get());
      }
    }
    root->SetObjWithName("d" + std::to_string(d), inner.Get());
  }
  return root;
}

void BM_OutlinerFillsTreeView(benchmark::State& state) {
  const TRef<TSLDictionary> data = NestedDictionary();
  TTreeView view(nullptr);
  for (auto _ : state) {
    TOutliner().Fill(view, *data);
    benchmark::DoNotOptimize(view.Count());
  }
}
BENCHMARK(BM_OutlinerFillsTreeView)->Unit(benchmark::kMillisecond);

void BM_ForEachMakesNodeTexts(benchmark::State& state) {
  const TRef<TSLDictionary> data = NestedDictionary();
  for (auto _ : state) {
    size_t characters = 0;
    data->ForEach(false, [&characters](const TForEachInfo& info, bool&) {
      characters += TOutliner::NodeText(info.Name, info.Index, info.Obj).size();
    });
    benchmark::DoNotOptimize(characters);
  }
}
BENCHMARK(BM_ForEachMakesNodeTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
