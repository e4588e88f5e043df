#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/text/encoder_interface.h"
#include "script/composites/sl_comp_data.h"
#include "script/values/sl_object.h"
#include "tests/support/temp_folder.h"

namespace tav::test {

// Notes every call as one line, e.g. "integer 5", "ident /a", "object [A]", "object @0",
// "begin [A", "end ]".
class TRecordingEncoder : public TEncoderInterface {
 public:
  void EncodeInteger(int64_t value) override;
  void EncodeReal(double value) override;
  void EncodeString(const std::string& text) override;
  void EncodeBoolean(bool value) override;
  void EncodeIdent(const std::string& name, bool executable) override;
  void EncodeObject(const TSLObject* object) override;
  void BeginComposite(char type) override;
  void EndComposite() override;

  std::vector<std::string> calls;
};

// Contents of a composite as the decoder hands them over, from a list of values.
class TListCompData : public TSLCompData {
 public:
  explicit TListCompData(std::vector<TRef<TSLObject>> objects) : objects_(std::move(objects)) {}

  int32_t GetCount() const override { return static_cast<int32_t>(objects_.size()); }
  TSLObject* FirstObject() override;
  TSLObject* NextObject() override;
  TSLObject* ObjectAtIndex(int32_t index) const override;

 private:
  std::vector<TRef<TSLObject>> objects_;
  size_t cursor_ = 0;
};

// Values decoded "with debug information" on the given line.
TRef<TSLObject> OnLine(TRef<TSLObject> value, int32_t line);

}  // namespace tav::test
