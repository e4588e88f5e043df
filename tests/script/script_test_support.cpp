/*
 * Holds two test doubles for encoding and building values, and a helper that gives a value a line
 * number. The encoder turns each call into a line of text, and the list hands out its values in
 * order as the contents of a composite.
 */
#include "tests/script/script_test_support.h"

#include <memory>

#include "runtime/text/number_text.h"
#include "script/composites/sl_composite.h"

namespace tav::test {

void TRecordingEncoder::EncodeInteger(int64_t value) {
  calls.push_back("integer " + std::to_string(value));
}

void TRecordingEncoder::EncodeReal(double value) { calls.push_back("real " + FloatToStr(value)); }

void TRecordingEncoder::EncodeString(const std::string& text) { calls.push_back("string " + text); }

void TRecordingEncoder::EncodeBoolean(bool value) {
  calls.push_back(value ? "boolean #1" : "boolean #0");
}

void TRecordingEncoder::EncodeIdent(const std::string& name, bool executable) {
  calls.push_back("ident " + (executable ? name : "/" + name));
}

// A composite is noted by its type alone and not entered, so one that contains itself does no
// harm. Other values encode themselves back into this encoder, so an integer 5 is noted as
// "integer 5".
void TRecordingEncoder::EncodeObject(const TSLObject* object) {
  if (!object) {
    calls.push_back("object @0");
  } else if (Is<TSLComposite>(object)) {
    calls.push_back(std::string("object [") +
                    static_cast<const TSLComposite*>(object)->GetCompositeType() + "]");
  } else {
    object->Encode(*this);
  }
}

void TRecordingEncoder::BeginComposite(char type) {
  calls.push_back(std::string("begin [") + type);
}

void TRecordingEncoder::EndComposite() { calls.push_back("end ]"); }

TSLObject* TListCompData::FirstObject() {
  cursor_ = 0;
  return NextObject();
}

// Returns the value at the cursor and then moves on. Past the last value at() throws, so callers
// must count with GetCount(); on an empty list even FirstObject() throws.
TSLObject* TListCompData::NextObject() { return objects_.at(cursor_++).Get(); }

TSLObject* TListCompData::ObjectAtIndex(int32_t index) const {
  return objects_.at(static_cast<size_t>(index)).Get();
}

// Marks the value itself, not a copy, so the line shows wherever else the value is shared.
TRef<TSLObject> OnLine(TRef<TSLObject> value, int32_t line) {
  value->SetDebugInfo(std::make_unique<TElmDbgInfo>(0, 1, line, 0));
  return value;
}

}  // namespace tav::test
