/*
 * Turns script text into values and values back into text, by way of streams in memory.
 * DecodeText() and EncodeText() are the two directions, OperandsText() applies the second to a
 * whole stack, and Reformat() chains both.
 */
#include "tests/script/script_text_support.h"

#include "runtime/exception.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"
#include "tests/slfmt/break_cycles.h"

namespace tav::test {

TRef<TSLObject> DecodeText(const std::string& text, bool with_debug_info,
                           const std::string& storage_name) {
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  stream->SetStorageName(storage_name);
  TSLLookaheadStream reader(stream.Get());
  return CreateScriptTextDecoder()->Decode(reader, with_debug_info);
}

std::string EncodeText(const TSLObject* value) {
  const auto stream = MakeRef<TSLStringStream>();
  MakeRef<TSLStreamEncoder>()->Encode(*stream, value);
  return stream->Data();
}

std::string OperandsText(const TContextStackInterface& operands) {
  std::string text;
  // Depth 0 is the top, so counting down from the count less one gives the bottom first: depths 2,
  // 1, 0 for three operands. An empty stack gives an empty text.
  for (int32_t depth = operands.GetCount() - 1; depth >= 0; --depth) {
    std::string value = EncodeText(operands.Peek(depth));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (!text.empty()) text += ' ';
    text += value;
  }
  return text;
}

std::string Reformat(const std::string& text) {
  try {
    const TRef<TSLObject> value = DecodeText(text);
    std::string written;
    try {
      written = EncodeText(value.Get());
    } catch (const Exception&) {
      // A value that contains itself would keep its own references and never be freed, so the
      // cycles are broken on the failing path too. Rethrowing lets the outer handler return the
      // encoder's message.
      BreakCycles(value.Get());
      throw;
    }
    BreakCycles(value.Get());
    return written;
  } catch (const Exception& error) {
    return error.Message();
  }
}

}  // namespace tav::test
