#pragma once

#include <string>

#include "script/sl_object.h"

namespace tav {

// A name: executable (written without "/") it is looked up and run, literal it is pushed.
class TSLIdent final : public TSLObject {
 public:
  explicit TSLIdent(std::string name = {}, bool executable = false)
      : TSLObject(skIdent), name_(std::move(name)), executable_(executable) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool IsExecutable() const override { return executable_; }
  void SetExecutable(bool executable) override { executable_ = executable; }
  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;  // the name only; the flag stays
  TRef<TSLObject> CopyObject() const override;
  // The same name, case counting; the executable flags are not compared.
  bool IsEqual(const TSLObject* other) const override;

 private:
  std::string name_;
  bool executable_;
};

}  // namespace tav
