#pragma once

#include <cstdint>
#include <string>

#include "script/composites/sl_collection.h"

namespace tav {

// A collection whose elements are added, replaced and removed by name only.
//
// The typed accessors have no defaults: a missing name raises the collection's not-found error,
// an element of another class "Invalid class typecast" and an absent element its own error;
// callers that want a default test Exists first. The setters change a value of the same class
// in place (every holder of it sees the change) and otherwise store a new one.
class TSLNamedCollection : public TSLCollection {
 public:
  virtual TSLObject* GetObjWithName(const std::string& name) const = 0;
  virtual void SetObjWithName(const std::string& name, TSLObject* object) = 0;
  virtual void RemoveObjWithName(const std::string& name) = 0;
  virtual const std::string& GetNameAtIndex(int32_t index) const = 0;
  virtual bool NameExists(const std::string& name) const = 0;
  virtual int32_t IndexOfName(const std::string& name) const = 0;

  void SetCount(int32_t count) override;
  void SetObjAtIndex(int32_t index, TSLObject* object) override;
  void DelObjAtIndex(int32_t index) override;
  void InsObjAtIndex(int32_t index, TSLObject* object) override;
  // Takes source's name and, under each of source's names, a deep copy of its element.
  void AssignObject(const TSLObject* source) override;
  // Also the names must be equal, case counting, so the order of the entries counts.
  bool IsEqual(const TSLObject* other) const override;

  using TSLCollection::GetString;
  using TSLCollection::IndexOf;
  using TSLCollection::SetString;
  std::string GetString(const std::string& name) const;
  void SetString(const std::string& name, const std::string& text);
  int64_t GetInteger(const std::string& name) const;
  void SetInteger(const std::string& name, int64_t value);
  double GetReal(const std::string& name) const;  // an integer element is refused
  void SetReal(const std::string& name, double value);
  bool GetBoolean(const std::string& name) const;
  void SetBoolean(const std::string& name, bool value);
  bool Exists(const std::string& name) const { return NameExists(name); }
  int32_t IndexOf(const std::string& name) const { return IndexOfName(name); }
  // Virtual, so that a class that can look a name up once does so.
  virtual void AddObject(const std::string& name, TSLObject* object);
  virtual void RemoveObject(const std::string& name);
  // Sets the entry, replacing one of that name: the old entry goes, the new one comes last.
  void ReplaceObject(const std::string& name, TSLObject* object);
  const std::string& NameAt(int32_t index) const { return GetNameAtIndex(index); }

 protected:
  explicit TSLNamedCollection(TSLKind kind) : TSLCollection(kind) {}

 private:
  template <class T>
  const T& ElementAs(const std::string& name, const char* operation) const;
  template <class T, class V>
  void SetTyped(const std::string& name, V value);
  [[noreturn]] void RefuseIndexedChange(const char* operation) const;
};

}  // namespace tav
