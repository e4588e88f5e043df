/*
 * Measures, cuts, searches, pads and overwrites strings. Operands come off the stack in reverse
 * order, last one first, and results are pushed as strings; putsubstr alone writes into an operand
 * that stays on the stack. Lengths and indexes count the chars of a std::string.
 */
#include "script/words/sl_string_procedures.h"

#include <algorithm>

#include "runtime/text/format.h"
#include "script/interpreter/raise_script_error.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/script_limits.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
enum TPadSide { psLeft, psRight };

void Pad(TSLContext& context, TPadSide side) {
  const std::string pad_text = PopString(context);
  const int64_t length = PopInteger(context);
  std::string text = PopString(context);
  // Checked even when no padding is needed; the code below relies on a first character. The three
  // operands are gone by then.
  if (pad_text.empty()) {
    RaiseScriptError(context, "pad: the pad text is empty");
    return;
  }
  if (length > static_cast<int64_t>(text.size())) {
    // Comes before the padding is built, so that the limit is checked before memory is taken for
    // it.
    CheckStringLength(static_cast<uint64_t>(length));
    // "ab" with length 5 and pad text "*-" gives "***ab" on the left side and "ab***" on the
    // right. A text already long enough is pushed unchanged.
    const std::string padding(static_cast<size_t>(length) - text.size(), pad_text[0]);
    text = side == psLeft ? padding + text : text + padding;
  }
  PushString(context, std::move(text));
}
}  // namespace

void TSLLengthProcedure::Execute(TSLContext& context) {
  PushInteger(context, static_cast<int64_t>(PopString(context).size()));
}

void TSLGetSubStrProcedure::Execute(TSLContext& context) {
  const int64_t count = PopInteger(context);
  // Raising the index does not shorten the count: "abcdef" with index -2 and count 3 gives "abc".
  const int64_t index = std::max<int64_t>(PopInteger(context), 0);
  const std::string text = PopString(context);
  const auto size = static_cast<int64_t>(text.size());
  if (count < 1 || index >= size) {
    PushString(context, {});
    return;
  }
  // Comparing count with what is left avoids the sum index + count, which could overflow: "abcde"
  // from 3 with count 10 takes 2 characters, "de".
  PushString(context, text.substr(static_cast<size_t>(index),
                                  static_cast<size_t>(std::min(count, size - index))));
}

void TSLPutSubStrProcedure::Execute(TSLContext& context) {
  const std::string source = PopString(context);
  const int64_t index = PopInteger(context);
  auto& target = OperandAs<TSLString>(context, 0);
  const auto size = static_cast<int64_t>(target.Value().size());
  const auto length = static_cast<int64_t>(source.size());
  // A source longer than the target makes size - length negative, so no index passes. With size 5
  // and length 2 the last valid index is 3.
  if (index < 0 || index > size - length) {
    RaiseScriptError(context,
                     Format("putsubstr: a text of length %lld at index %lld lies outside the "
                            "string of length %lld",
                            static_cast<long long>(length), static_cast<long long>(index),
                            static_cast<long long>(size)));
    return;
  }
  std::string text = target.Value();
  text.replace(static_cast<size_t>(index), source.size(), source);
  target.SetValue(std::move(text));
}

void TSLSearchProcedure::Execute(TSLContext& context) {
  const std::string pattern = PopString(context);
  const std::string text = PopString(context);
  // find would report an empty pattern at position 0; here it counts as not found.
  const size_t position = pattern.empty() ? std::string::npos : text.find(pattern);
  if (position == std::string::npos) {
    PushBoolean(context, false);
    return;
  }
  // "a,b,c" searched for "," leaves "a", ",", "b,c" and true, with true on top.
  PushString(context, text.substr(0, position));
  PushString(context, pattern);
  PushString(context, text.substr(position + pattern.size()));
  PushBoolean(context, true);
}

void TSLUppercaseProcedure::Execute(TSLContext& context) {
  PushString(context, UpperCase(PopString(context)));
}

void TSLPadProcedure::Execute(TSLContext& context) { Pad(context, psLeft); }

void TSLPadrProcedure::Execute(TSLContext& context) { Pad(context, psRight); }

}  // namespace tav
