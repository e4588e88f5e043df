#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/objects/ref_obj.h"
#include "script/text/dbg_info.h"

namespace tav {

class TEncoderInterface;
class TSLContext;

// The kind of a value, numbered so that every class of the value model with all the classes
// derived from it forms one range: a class test is then two compares instead of a walk of the
// class tree. A class derived elsewhere keeps the kind of its nearest ancestor here; built-in
// procedures and tokenizers, which the interpreter tells apart at every token, have a kind each.
enum TSLKind : uint8_t {
  skObject,
  skNumber,
  skLongint,
  skDouble,
  skString,
  skBoolean,
  skIdent,
  skComposite,
  skCollection,
  skArray,
  skStack,
  skBlock,
  skProcedure,
  skNamedCollection,
  skDictionary,
  skRecord,
  skInternalProcedure,
  skTokenizer,
  skKindCount
};

// Base of every script value. The operations a class does not implement raise
// "<class>.<operation>: method not implemented".
class TSLObject : public TRefObj {
 public:
  TSLObject() : TSLObject(skObject) {}
  ~TSLObject() override = default;

  // Not virtual: the interpreter asks it of every token. Classes whose objects can be made
  // executable override SetExecutable.
  bool IsExecutable() const { return executable_; }
  virtual void SetExecutable(bool executable);
  virtual void MethodNotImplemented(const std::string& method_name) const;
  virtual void Encode(TEncoderInterface& encoder) const;
  // Takes over the value of source; a source of another class raises "Invalid class typecast".
  virtual void AssignObject(const TSLObject* source);
  // A new, deep copy, without debug information.
  virtual TRef<TSLObject> CopyObject() const;
  virtual bool IsEqual(const TSLObject* other) const;
  virtual void Execute(TSLContext& context);

  TSLKind Kind() const { return kind_; }
  // True when other is an instance of this object's class or of a class derived from it (for a
  // class derived outside the value model: an instance of that very class).
  bool ClassIncludes(const TSLObject* other) const;

  // Where the value stood in the text it was decoded from; nullptr unless decoded with it.
  TDbgInfo* DebugInfo() const { return debug_info_.get(); }
  void SetDebugInfo(std::unique_ptr<TDbgInfo> info);

 protected:
  explicit TSLObject(TSLKind kind, bool executable = false)
      : kind_(kind), executable_(executable) {}

  void MarkExecutable(bool executable) { executable_ = executable; }

 private:
  TSLKind kind_;
  bool executable_;
  std::unique_ptr<TDbgInfo> debug_info_;
};

class TSLNumber;
class TSLLongint;
class TSLDouble;
class TSLString;
class TSLBoolean;
class TSLIdent;
class TSLComposite;
class TSLCollection;
class TSLArray;
class TSLStack;
class TSLBlock;
class TSLProcedure;
class TSLNamedCollection;
class TSLDictionary;
class TSLRecord;

// The kinds of a class of the value model; other classes are tested with dynamic_cast.
template <class T>
struct TSLKindsOf {
  static constexpr bool kTagged = false;
};
template <TSLKind First, TSLKind Last>
struct TSLKinds {
  static constexpr bool kTagged = true;
  static constexpr TSLKind kFirst = First;
  static constexpr TSLKind kLast = Last;
};
// clang-format off
template <> struct TSLKindsOf<TSLObject> : TSLKinds<skObject, skTokenizer> {};
template <> struct TSLKindsOf<TSLNumber> : TSLKinds<skNumber, skDouble> {};
template <> struct TSLKindsOf<TSLLongint> : TSLKinds<skLongint, skLongint> {};
template <> struct TSLKindsOf<TSLDouble> : TSLKinds<skDouble, skDouble> {};
template <> struct TSLKindsOf<TSLString> : TSLKinds<skString, skString> {};
template <> struct TSLKindsOf<TSLBoolean> : TSLKinds<skBoolean, skBoolean> {};
template <> struct TSLKindsOf<TSLIdent> : TSLKinds<skIdent, skIdent> {};
template <> struct TSLKindsOf<TSLComposite> : TSLKinds<skComposite, skRecord> {};
template <> struct TSLKindsOf<TSLCollection> : TSLKinds<skCollection, skRecord> {};
template <> struct TSLKindsOf<TSLArray> : TSLKinds<skArray, skProcedure> {};
template <> struct TSLKindsOf<TSLStack> : TSLKinds<skStack, skStack> {};
template <> struct TSLKindsOf<TSLBlock> : TSLKinds<skBlock, skProcedure> {};
template <> struct TSLKindsOf<TSLProcedure> : TSLKinds<skProcedure, skProcedure> {};
template <> struct TSLKindsOf<TSLNamedCollection> : TSLKinds<skNamedCollection, skRecord> {};
template <> struct TSLKindsOf<TSLDictionary> : TSLKinds<skDictionary, skDictionary> {};
template <> struct TSLKindsOf<TSLRecord> : TSLKinds<skRecord, skRecord> {};
// clang-format on

// True when object is present and an instance of T or of a class derived from T.
template <class T>
bool Is(const TSLObject* object) {
  if constexpr (TSLKindsOf<T>::kTagged) {
    return object && object->Kind() >= TSLKindsOf<T>::kFirst &&
           object->Kind() <= TSLKindsOf<T>::kLast;
  } else {
    return dynamic_cast<const T*>(object) != nullptr;
  }
}

[[noreturn]] void RaiseInvalidCast();

// The object as a T; anything else, an absent object included, raises "Invalid class typecast".
template <class T>
T& As(TSLObject* object) {
  if (!Is<T>(object)) RaiseInvalidCast();
  return *static_cast<T*>(object);
}
template <class T>
const T& As(const TSLObject* object) {
  if (!Is<T>(object)) RaiseInvalidCast();
  return *static_cast<const T*>(object);
}

}  // namespace tav
