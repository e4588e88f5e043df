// Decode and encode of a generated settings-like script text of 10 MiB.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/short_form.h"
#include "script/text/script_text_decoder.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"

namespace tav {
namespace {

// Both benchmarks work on one settings text, which is generated on first use by encoding a
// dictionary of numbered sections and is then kept for the rest of the process. Decoding turns
// that text into objects through a lookahead stream. Encoding decodes it once before its loop and
// then writes the resulting value out again and again. Both give their throughput in bytes of that
// same text, so their figures can be compared.
const size_t kTextSize = bench::FullOr<size_t>(10 << 20, 64 << 10);

// One section of settings, as an axis or a port has them.
TRef<TSLDictionary> Section(int i) {
  auto section = MakeRef<TSLDictionary>();
  section->SetString("Name", "Axis " + std::to_string(i));
  section->SetString("Description",
                     "Linear motor on the left gantry, drive unit " + std::to_string(i % 17));
  section->SetInteger("UPID", 0x1000 + i);
  section->SetInteger("Steps", 400 * i);
  section->SetReal("Speed", 1.5 + i * 0.25);
  section->SetReal("Acceleration", 1234.5678);
  section->SetBoolean("Enabled", i % 3 != 0);
  section->AddObject("Mode", MakeRef<TSLIdent>("Position", false).Get());
  auto gains = MakeRef<TSLArray>();
  for (int k = 0; k < 6; ++k) gains->Add(MakeRef<TSLLongint>(i * 7 + k).Get());
  section->AddObject("Gains", gains.Get());
  auto limits = MakeRef<TSLDictionary>();
  limits->SetReal("Min", -250.0);
  limits->SetReal("Max", 250.0);
  limits->SetString("Unit", "mm");
  section->AddObject("Limits", limits.Get());
  return section;
}

// Returns the text by value, since the stream that holds it goes away with the call.
std::string Encoded(const TSLObject* value) {
  auto stream = MakeRef<TSLStringStream>();
  MakeRef<TSLStreamEncoder>()->Encode(*stream, value);
  return stream->Data();
}

// As many sections as make kTextSize.
const std::string& SettingsText() {
  static const std::string text = [] {
    // Section 1000 stands in for the average size, and the 1 makes up for the division rounding
    // down: at 400 bytes a section, 10,485,760 / 400 gives 26,214, so 26,215 are made. The text
    // only comes near kTextSize, which is why the benchmarks count text.size().
    const size_t sections = kTextSize / Encoded(Section(1000).Get()).size() + 1;
    auto settings = MakeRef<TSLDictionary>();
    settings->SetName("Settings");
    for (size_t i = 0; i < sections; ++i) {
      settings->AddObject("Section" + std::to_string(i), Section(static_cast<int>(i)).Get());
    }
    return Encoded(settings.Get());
  }();
  return text;
}

void BM_DecodeSettingsText(benchmark::State& state) {
  const std::string& text = SettingsText();
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  auto stream = MakeRef<TSLStringStream>();
  for (auto _ : state) {
    state.PauseTiming();
    // Decoding consumes the stream, so each iteration loads the text again and makes a new reader,
    // both with the timer stopped.
    stream->SetText(text);
    TSLLookaheadStream reader(stream.Get());
    state.ResumeTiming();
    TRef<TSLObject> value = decoder->Decode(reader, false);
    benchmark::DoNotOptimize(value.Get());
    state.PauseTiming();  // freeing the value is no part of decoding
    value = nullptr;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeSettingsText)->Unit(benchmark::kMillisecond);

void BM_EncodeSettingsText(benchmark::State& state) {
  const std::string& text = SettingsText();
  auto source = MakeRef<TSLStringStream>();
  source->SetText(text);
  TSLLookaheadStream reader(source.Get());
  const TRef<TSLObject> value = CreateScriptTextDecoder()->Decode(reader, false);
  const TRef<TSLStreamEncoder> encoder = MakeRef<TSLStreamEncoder>();
  auto stream = MakeRef<TSLStringStream>();
  for (auto _ : state) {
    // One stream serves all iterations, so it is reset before each encode, within the timed part.
    stream->Rewrite();
    encoder->Encode(*stream, value.Get());
    benchmark::DoNotOptimize(stream->Data().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncodeSettingsText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
