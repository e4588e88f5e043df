#pragma once

#include <cstdint>
#include <string>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

class TSLStack;

// A fixed set of fields: its record type is a dictionary of field names with default values,
// shared by every record of that type; its values are an array, one entry per field. Type
// letter R. A record made without a type has no fields until it is decoded.
class TSLRecord final : public TSLNamedCollection {
 public:
  static constexpr char kRecordType = 'R';  // the letter of a record's text

  TSLRecord() : TSLNamedCollection(skRecord) {}
  // Every field starts with a copy of its default.
  explicit TSLRecord(TSLDictionary* record_type);
  // Takes the values as they are, one per field in the type's order; another count raises.
  TSLRecord(TSLDictionary* record_type, TRef<TSLArray> values);
  TRef<TSLRecord> Copy() const;

  TSLDictionary* RecordType() const { return record_type_.Get(); }
  TSLArray* Values() const { return values_.Get(); }
  const std::string& GetTypeName() const;

  int32_t GetCount() const override;
  TSLObject* GetObjAtIndex(int32_t index) const override;  // range errors are the values array's
  int32_t IndexOfObject(const TSLObject* object) const override;
  // Resets every field to a copy of its default; the fields stay.
  void Clear() override;

  TSLObject* GetObjWithName(const std::string& name) const override;
  void SetObjWithName(const std::string& name, TSLObject* object) override;
  // Leaves the field without a value; the field stays.
  void RemoveObjWithName(const std::string& name) override;
  const std::string& GetNameAtIndex(int32_t index) const override;
  bool NameExists(const std::string& name) const override;
  int32_t IndexOfName(const std::string& name) const override;

  // Takes source's name and a copy of each of source's elements into the field of its name;
  // the other fields are reset. Source may only name fields of this record.
  void AssignObject(const TSLObject* source) override;
  TRef<TSLComposite> CreateInstance() const override;
  // The record type dictionary, then the values array; further objects are ignored.
  void DecodeContents(TSLCompData& contents) override;
  void EncodeContents(TEncoderInterface& encoder) const override;
  char GetCompositeType() const override { return kRecordType; }
  TRef<TSLObject> CopyObject() const override;  // shares the record type

 private:
  const TSLArray& ValueArray() const;
  int32_t FieldIndex(const std::string& name) const;

  TRef<TSLDictionary> record_type_;
  TRef<TSLArray> values_;
};

// The word "getrectype": replaces the record on top of the operand stack by its type name, a
// literal name. Anything else on top raises "Invalid class typecast".
void ExecuteGetRecType(TSLStack& operand_stack);

}  // namespace tav
