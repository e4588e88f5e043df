#include "tests/script/script_text_support.h"

#include <unordered_set>
#include <vector>

#include "runtime/exception.h"
#include "script/script_text_decoder.h"
#include "script/sl_collection.h"
#include "script/sl_lookahead_stream.h"
#include "script/sl_record.h"
#include "script/sl_stream_encoder.h"
#include "script/sl_string_stream.h"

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

std::string Reformat(const std::string& text) {
  try {
    const TRef<TSLObject> value = DecodeText(text);
    std::string written;
    try {
      written = EncodeText(value.Get());
    } catch (const Exception&) {
      BreakCycles(value.Get());
      throw;
    }
    BreakCycles(value.Get());
    return written;
  } catch (const Exception& error) {
    return error.Message();
  }
}

void BreakCycles(TSLObject* value) {
  std::vector<TRef<TSLCollection>> found;
  std::unordered_set<TSLObject*> seen;
  const auto note = [&](TSLObject* object) {
    if (Is<TSLCollection>(object) && seen.insert(object).second) {
      found.emplace_back(static_cast<TSLCollection*>(object));
    }
  };
  note(value);
  for (size_t i = 0; i < found.size(); ++i) {
    TSLCollection& collection = *found[i];
    if (Is<TSLRecord>(&collection)) {  // its elements are those of its values
      note(static_cast<TSLRecord&>(collection).RecordType());
      note(static_cast<TSLRecord&>(collection).Values());
      continue;
    }
    for (int32_t k = 0; k < collection.GetCount(); ++k) note(collection.GetObjAtIndex(k));
  }
  for (const TRef<TSLCollection>& collection : found) {
    if (!Is<TSLRecord>(collection.Get())) collection->Clear();
  }
}

}  // namespace tav::test
