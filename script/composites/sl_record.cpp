/*
 * Keeps a record as two parallel parts: a dictionary that supplies the field names and defaults,
 * and an array with the values. A name is turned into an index by the dictionary, and that index
 * then picks the entry in the array. Records share the dictionary but copy its defaults, so a
 * change to one record's value reaches neither the type nor other records. Without a type both
 * parts are null, and the methods then answer as for zero fields.
 */
#include "script/composites/sl_record.h"

#include <utility>
#include <vector>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/text/encoder_interface.h"
#include "script/composites/sl_comp_data.h"
#include "script/values/sl_ident.h"
#include "script/composites/sl_stack.h"

namespace tav {

namespace {
// A field may have no default, so null is passed on as null.
TRef<TSLObject> CopyOf(const TSLObject* object) { return object ? object->CopyObject() : nullptr; }
}  // namespace

TSLRecord::TSLRecord(TSLDictionary* record_type) : TSLRecord() {
  if (!record_type) return;
  record_type_ = record_type;
  values_ = MakeRef<TSLArray>();
  for (int32_t i = 0; i < record_type->GetCount(); ++i)
    values_->Add(CopyOf(record_type->GetObjAtIndex(i)).Get());
}

TSLRecord::TSLRecord(TSLDictionary* record_type, TRef<TSLArray> values) : TSLRecord() {
  // The values are matched to the fields by position alone, so the counts must agree. Both
  // arguments are read here and must not be null.
  if (values->GetCount() != record_type->GetCount()) {
    throw Exception(Format("%s: %d values for %d fields", ClassName(), values->GetCount(),
                           record_type->GetCount()));
  }
  record_type_ = record_type;
  values_ = std::move(values);
}

TRef<TSLRecord> TSLRecord::Copy() const {
  auto copy = MakeRef<TSLRecord>();
  if (!record_type_) return copy;
  copy->record_type_ = record_type_;
  copy->values_ = MakeRef<TSLArray>();
  for (const TRef<TSLObject>& value : CopiesOfElements(*this)) copy->values_->Add(value.Get());
  return copy;
}

const std::string& TSLRecord::GetTypeName() const {
  // The result is a reference, so the empty name has to outlive the call.
  static const std::string kNoType;
  return record_type_ ? record_type_->Name() : kNoType;
}

const TSLArray& TSLRecord::ValueArray() const {
  // Lets a record without a type answer an index with the array's own range error instead of
  // reaching through a null values_.
  static const TSLArray* const kNoValues = new TSLArray;  // never changed, never freed
  return values_ ? *values_ : *kNoValues;
}

// Reading, storing and removing by name all come through here, so each reports an unknown name as
// a GetObjWithName error. Without a type every name is unknown, and it raises before anything is
// stored.
int32_t TSLRecord::FieldIndex(const std::string& name) const {
  const int32_t index = IndexOfName(name);
  if (index < 0)
    throw Exception(
        Format("%s.GetObjWithName: object with name '%s' not found", ClassName(), name));
  return index;
}

int32_t TSLRecord::GetCount() const { return record_type_ ? record_type_->GetCount() : 0; }

TSLObject* TSLRecord::GetObjAtIndex(int32_t index) const {
  return ValueArray().GetObjAtIndex(index);
}

int32_t TSLRecord::IndexOfObject(const TSLObject* object) const {
  return ValueArray().IndexOfObject(object);
}

void TSLRecord::Clear() {
  // Without a type the count is 0, so the null values_ is not touched.
  for (int32_t i = 0; i < GetCount(); ++i)
    values_->SetObjAtIndex(i, CopyOf(record_type_->GetObjAtIndex(i)).Get());
}

TSLObject* TSLRecord::GetObjWithName(const std::string& name) const {
  return ValueArray().GetObjAtIndex(FieldIndex(name));
}

void TSLRecord::SetObjWithName(const std::string& name, TSLObject* object) {
  values_->SetObjAtIndex(FieldIndex(name), object);
}

void TSLRecord::RemoveObjWithName(const std::string& name) {
  values_->SetObjAtIndex(FieldIndex(name), nullptr);
}

const std::string& TSLRecord::GetNameAtIndex(int32_t index) const {
  // Checked here so that the error names the record, and so that a null record_type_ is never
  // reached: with no type the count is 0 and every index fails.
  if (index < 0 || index >= GetCount()) {
    throw Exception(
        Format("%s.GetNameAtIndex: index (%d) out of bounds (%d)", ClassName(), index, GetCount()));
  }
  return record_type_->GetNameAtIndex(index);
}

bool TSLRecord::NameExists(const std::string& name) const { return IndexOfName(name) >= 0; }

// The dictionary's index is also the place in values_: the third field has index 2 and its value
// is entry 2.
int32_t TSLRecord::IndexOfName(const std::string& name) const {
  return record_type_ ? record_type_->IndexOfName(name) : -1;
}

void TSLRecord::AssignObject(const TSLObject* source) {
  const auto& from = As<TSLNamedCollection>(source);
  // Everything is checked and copied before the record changes.
  std::string name = from.Name();
  // Holds, for each entry of source, its field here: a source with b then a, assigned to a record
  // with fields a, b, gives {1, 0}, so the first copy goes to entry 1.
  std::vector<int32_t> fields;
  for (int32_t i = 0; i < from.GetCount(); ++i)
    fields.push_back(FieldIndex(from.GetNameAtIndex(i)));
  const std::vector<TRef<TSLObject>> copies = CopiesOfElements(from);
  Clear();
  SetName(std::move(name));
  for (size_t i = 0; i < fields.size(); ++i) values_->SetObjAtIndex(fields[i], copies[i].Get());
}

TRef<TSLComposite> TSLRecord::CreateInstance() const { return MakeRef<TSLRecord>(); }

void TSLRecord::DecodeContents(TSLCompData& contents) {
  const int32_t count = contents.GetCount();
  // Both casts come before either member is set, so a failed one leaves the record as it was.
  auto& record_type = As<TSLDictionary>(count > 0 ? contents.ObjectAtIndex(0) : nullptr);
  auto& values = As<TSLArray>(count > 1 ? contents.ObjectAtIndex(1) : nullptr);
  record_type_ = &record_type;
  values_ = &values;
}

void TSLRecord::EncodeContents(TEncoderInterface& encoder) const {
  // The order must match DecodeContents, which reads the type at 0 and the values at 1. A record
  // without a type passes null for both.
  encoder.EncodeObject(record_type_.Get());
  encoder.EncodeObject(values_.Get());
}

TRef<TSLObject> TSLRecord::CopyObject() const { return Copy(); }

void ExecuteGetRecType(TSLStack& operand_stack) {
  // The name is copied because popping may free the record, and with it the type that owns the
  // name. The cast comes before the pop, so a wrong operand stays on the stack.
  const std::string type_name = As<TSLRecord>(operand_stack.GetObjAtIndex(0)).GetTypeName();
  operand_stack.Pop(false);
  operand_stack.Push(MakeRef<TSLIdent>(type_name, false).Get());
}

}  // namespace tav
