#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "script/values/sl_name_versions.h"
#include "script/values/sl_object.h"

namespace tav {

// A name: executable (written without "/") it is looked up and run, literal it is pushed.
class TSLIdent final : public TSLObject {
 public:
  // What the name last stood for in a context's dictionary stack: still right while the
  // context and the version of the name are the same.
  struct TLookup {
    uint64_t context = 0;  // the context's serial number; 0 for none
    uint64_t version = 0;
    TSLObject* object = nullptr;
  };

  explicit TSLIdent(std::string name = {}, bool executable = false)
      : TSLObject(skIdent, executable), name_(std::move(name)) {
    NameSet();
  }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    NameSet();
  }
  // The hash of TSLNameVersions.
  uint32_t NameHash() const { return hash_; }
  // A name without a namespace prefix and without dotted parts: found on the dictionary stack.
  bool IsPlainName() const { return plain_; }
  TLookup& LastLookup() const { return last_lookup_; }

  void SetExecutable(bool executable) override { MarkExecutable(executable); }
  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;  // the name only; the flag stays
  TRef<TSLObject> CopyObject() const override;
  // The same name, case counting; the executable flags are not compared.
  bool IsEqual(const TSLObject* other) const override;

 private:
  void NameSet() {
    hash_ = TSLNameVersions::Hash(name_);
    // Not find_first_of, which searches the set once per character of the name.
    plain_ = std::none_of(name_.begin(), name_.end(), [](char c) { return c == ':' || c == '.'; });
    last_lookup_ = {};
  }

  std::string name_;
  bool plain_ = true;
  uint32_t hash_ = 0;
  mutable TLookup last_lookup_;
};

}  // namespace tav
