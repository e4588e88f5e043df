#include "script/values/sl_object.h"

#include <typeinfo>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/values/sl_boolean.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_procedure.h"
#include "script/composites/sl_record.h"
#include "script/composites/sl_stack.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
struct TKindClass {
  TSLKind last;                // the last kind of the classes derived from this one
  const std::type_info* type;  // the class that carries the kind, nullptr for abstract ones
};

// Indexed by kind.
constexpr TKindClass kKindClasses[skKindCount] = {
    {skTokenizer, &typeid(TSLObject)},       // skObject
    {skDouble, nullptr},                     // skNumber
    {skLongint, &typeid(TSLLongint)},        // skLongint
    {skDouble, &typeid(TSLDouble)},          // skDouble
    {skString, &typeid(TSLString)},          // skString
    {skBoolean, &typeid(TSLBoolean)},        // skBoolean
    {skIdent, &typeid(TSLIdent)},            // skIdent
    {skRecord, nullptr},                     // skComposite
    {skRecord, nullptr},                     // skCollection
    {skProcedure, &typeid(TSLArray)},        // skArray
    {skStack, &typeid(TSLStack)},            // skStack
    {skProcedure, &typeid(TSLBlock)},        // skBlock
    {skProcedure, &typeid(TSLProcedure)},    // skProcedure
    {skRecord, nullptr},                     // skNamedCollection
    {skDictionary, &typeid(TSLDictionary)},  // skDictionary
    {skRecord, &typeid(TSLRecord)},          // skRecord
    {skInternalProcedure, nullptr},          // skInternalProcedure
    {skTokenizer, nullptr},                  // skTokenizer
};
}  // namespace

void TSLObject::SetExecutable(bool) { MethodNotImplemented("SetExecutable"); }

void TSLObject::MethodNotImplemented(const std::string& method_name) const {
  throw Exception(Format("%s.%s: method not implemented", ClassName(), method_name));
}

void TSLObject::Encode(TEncoderInterface&) const { MethodNotImplemented("Encode"); }

void TSLObject::AssignObject(const TSLObject*) { MethodNotImplemented("AssignObject"); }

TRef<TSLObject> TSLObject::CopyObject() const {
  MethodNotImplemented("CopyObject");
  return nullptr;  // for an override of MethodNotImplemented that returns
}

bool TSLObject::IsEqual(const TSLObject*) const {
  MethodNotImplemented("IsEqual");
  return false;
}

void TSLObject::Execute(TSLContext&) { MethodNotImplemented("Execute"); }

bool TSLObject::ClassIncludes(const TSLObject* other) const {
  if (!other) return false;
  const std::type_info& mine = typeid(*this);
  const TKindClass& kind_class = kKindClasses[kind_];
  if (kind_class.type && mine == *kind_class.type) {
    return other->kind_ >= kind_ && other->kind_ <= kind_class.last;
  }
  return typeid(*other) == mine;  // a class derived elsewhere: its own instances only
}

void TSLObject::SetDebugInfo(std::unique_ptr<TDbgInfo> info) { debug_info_ = std::move(info); }

void RaiseInvalidCast() { throw Exception("Invalid class typecast"); }

}  // namespace tav
