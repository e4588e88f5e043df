// Fuzz target: the drive's replies to the ring command and a reader script's result. The first
// byte chooses the part: the three replies (the rest as reply data for both rings, the address
// width from the second byte), or the rest as script text whose "MsgArray" entries give their
// times and whose strings are taken as message captions with placeholders. Every failure must be
// an exception; a skip count is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "drive/messages/message_caption.h"
#include "drive/ring/ring_fields.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_string.h"
#include "tests/script/script_text_support.h"

namespace {

using namespace tav;

void Replies(const std::string& data, uint8_t address_width) {
  for (const TRingKind ring : {rkMessages, rkErrors}) {
    TRingFields fields;
    for (const uint8_t sub_code : {0x01, 0x02, 0x03}) {
      try {
        fields.ReadReply(sub_code, data, ring, address_width, false);
        fields.ReadReply(0x03, data, ring, address_width, true);
      } catch (const std::exception&) {
      }
      if (fields.SkipCount() < 0) std::abort();
    }
  }
}

void ReaderResult(const std::string& text) {
  TRef<TSLObject> result;
  try {
    result = test::DecodeText(text);
  } catch (const std::exception&) {
    return;
  }
  auto* dictionary = dynamic_cast<TSLDictionary*>(result.Get());
  if (!dictionary || !dictionary->Exists("MsgArray")) return;
  auto* entries = dynamic_cast<TSLArray*>(dictionary->GetObjWithName("MsgArray"));
  for (int32_t i = 0; entries && i < entries->GetCount(); ++i) {
    const auto* entry = dynamic_cast<const TSLDictionary*>(entries->GetObjAtIndex(i));
    if (!entry) continue;
    try {
      FormatEventTime(EntryMilliseconds(*entry));
    } catch (const std::exception&) {
    }
    std::vector<int64_t> values;
    for (int32_t n = 0; n < entry->GetCount(); ++n) {
      const TSLObject* value = entry->GetObjAtIndex(n);
      if (const auto* caption = dynamic_cast<const TSLString*>(value)) {
        int32_t malformed = 0;
        ExpandMessageCaption(caption->Value(), values, nullptr, malformed);
      }
      values.push_back(n);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(bytes) + 2, size - 2);
  if (bytes[0] % 2 == 0) {
    Replies(rest, static_cast<uint8_t>(bytes[1] % 9));
  } else {
    ReaderResult(rest);
  }
  return 0;
}
