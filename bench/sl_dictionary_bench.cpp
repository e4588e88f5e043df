// Create, copy and free a dictionary of 10,000 entries of mixed values.
#include <benchmark/benchmark.h>

#include <string>

#include "script/composites/sl_array.h"
#include "script/values/sl_boolean.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {
namespace {

// These benchmarks time a large dictionary as it is built, copied, freed and searched by name, and
// beside that the two small costs underneath: making one value and taking one more reference to
// it. The dictionary benchmarks share one builder, which fills the entries from a repeating cycle
// of value kinds. Those that need only a source to copy or search build it once, before their
// loop.
constexpr int kEntries = 10'000;

TRef<TSLObject> MixedValue(int i) {
  switch (i % 6) {
    case 0:
      return MakeRef<TSLLongint>(i);
    case 1:
      return MakeRef<TSLDouble>(i * 0.5);
    case 2:
      return MakeRef<TSLString>("value " + std::to_string(i));
    case 3:
      // Only 3, 9, 15 and so on get here, and i % 4 is 3 for every second one, so the values
      // alternate: 3 gives true, 9 false, 15 true.
      return MakeRef<TSLBoolean>(i % 4 == 3);
    case 4:
      return MakeRef<TSLIdent>("name" + std::to_string(i), false);
    default: {
      auto array = MakeRef<TSLArray>();
      for (int k = 0; k < 3; ++k) array->Add(MakeRef<TSLLongint>(i + k).Get());
      return array;
    }
  }
}

TRef<TSLDictionary> MixedDictionary() {
  auto dictionary = MakeRef<TSLDictionary>();
  for (int i = 0; i < kEntries; ++i)
    dictionary->AddObject("Entry" + std::to_string(i), MixedValue(i).Get());
  return dictionary;
}

void BM_DictionaryCreateCopyFree(benchmark::State& state) {
  for (auto _ : state) {
    // Both dictionaries are released at the end of the loop body, so freeing them is timed too.
    TRef<TSLDictionary> dictionary = MixedDictionary();
    TRef<TSLObject> copy = dictionary->CopyObject();
    benchmark::DoNotOptimize(copy.Get());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DictionaryCreateCopyFree)->Unit(benchmark::kMillisecond);

void BM_DictionaryCreate(benchmark::State& state) {
  // The temporary dies at the end of the statement, so this figure includes freeing the
  // dictionary.
  for (auto _ : state) benchmark::DoNotOptimize(MixedDictionary().Get());
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DictionaryCreate)->Unit(benchmark::kMillisecond);

void BM_DictionaryCopy(benchmark::State& state) {
  const TRef<TSLDictionary> dictionary = MixedDictionary();
  for (auto _ : state) benchmark::DoNotOptimize(dictionary->CopyObject().Get());
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DictionaryCopy)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookUp(benchmark::State& state) {
  const TRef<TSLDictionary> dictionary = MixedDictionary();
  int i = 0;
  for (auto _ : state) {
    // The entries were added as "Entry0" and so on, so a hit needs a match that ignores case.
    // Building the key is part of the time.
    benchmark::DoNotOptimize(dictionary->IndexOfName("ENTRY" + std::to_string(i)));
    // 7 shares no factor with 10,000, so every entry is asked for once before any repeats; after
    // 9,996 comes 3.
    i = (i + 7) % kEntries;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DictionaryLookUp);

// A value made, retained by a holder and freed, as every script step does.
void BM_ValueMakeAndFree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeRef<TSLLongint>(1).Get());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValueMakeAndFree);

void BM_RetainRelease(benchmark::State& state) {
  const TRef<TSLLongint> value = MakeRef<TSLLongint>(1);
  for (auto _ : state) {
    // The outer reference keeps the value alive, so dropping the holder never frees it.
    TRef<TSLLongint> holder = value;
    benchmark::DoNotOptimize(holder.Get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RetainRelease);

}  // namespace
}  // namespace tav
