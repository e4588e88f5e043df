#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_object.h"

namespace tav {

class TSLCompData;

// A value that holds other values. Written in script text as "[" and its type letter, an
// optional ":name", its contents and "]".
class TSLComposite : public TSLObject {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Kept by the encoder to recognise a composite it has written already in its current run.
  int32_t EncoderIndex() const { return encoder_index_; }
  void SetEncoderIndex(int32_t index) const { encoder_index_ = index; }

  // A new, empty instance of the receiver's class, as the decoder makes one per type letter.
  virtual TRef<TSLComposite> CreateInstance() const = 0;
  virtual void DecodeContents(TSLCompData& contents) = 0;
  // Writes the contained objects, without the brackets.
  virtual void EncodeContents(TEncoderInterface& encoder) const = 0;
  virtual char GetCompositeType() const = 0;  // "A" to "Z"

  // Hands the composite to the encoder whole, which writes it or a back reference.
  void Encode(TEncoderInterface& encoder) const override;

 protected:
  explicit TSLComposite(TSLKind kind) : TSLObject(kind) {}

 private:
  friend class TSLWalkGuard;

  std::string name_;
  mutable int32_t encoder_index_ = 0;
  mutable uint8_t walks_ = 0;  // the TSLWalk operations now inside this composite
};

}  // namespace tav
