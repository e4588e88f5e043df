// Fuzz target: any bytes as script text. Decoding either fails with a program exception or
// gives a value that the encoder writes (or refuses) and that, written, decodes to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/exception.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

TRef<TSLObject> Decode(const std::string& text, bool with_debug_info) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, with_debug_info);
}

std::string Encode(const TSLObject* value) {
  const auto stream = MakeRef<TSLStringStream>();
  MakeRef<TSLStreamEncoder>()->Encode(*stream, value);
  return stream->Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TRef<TSLObject> value;
  try {
    value = Decode(text, size % 2 == 0);
  } catch (const Exception&) {
    return 0;
  }
  std::string written;
  try {
    written = Encode(value.Get());
  } catch (const Exception&) {
    test::BreakCycles(value.Get());
    return 0;  // a value the text form cannot hold, such as a real beyond range
  }
  const TRef<TSLObject> again = Decode(written, false);  // what was written must read back
  if (Encode(again.Get()) != written) std::abort();
  test::BreakCycles(again.Get());
  test::BreakCycles(value.Get());
  return 0;
}
