#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/types/generic_bool_parameter.h"

namespace tav {

// A yes/no parameter that the drive keeps in a 16-bit word, 0 false and any other value true;
// the program writes 1 for true. Its default is the record's "DefValue" (an integer, required,
// not 0 meaning true).
class TBoolParameter final : public TGenericBoolParameter {
 public:
  TBoolParameter(TParameterService& service, const TSLNamedCollection& definition);

  static std::string TypeWord() { return "Bool"; }

  // The current value; raises "Parameter not valid" while it is not valid.
  bool GetBoolValue() const override;
  void SetBoolValue(bool value) override { pending_ = value; }
  // "SCALED" "True" or "False", "HEX" "1h" or "0h", any other mode "1" or "0".
  TParameterValueText GetDefaultText(TUnitSystem system, const std::string& mode) const override;
  // Of the current value: "HEX" "1h" or "0h", "DEC" "1" or "0", empty in other modes; raises
  // "Parameter not valid" while it is not valid.
  std::string GetRawText(const std::string& mode) const override;
  void SetDefault(TUnitSystem system) override;
  void ApplyValue() override;
  bool IsNumeric() const override { return true; }
  int32_t GetTag() const override { return 0; }
  int32_t GetTag2() const override { return 0; }

  bool ReadFromDevice(TDone done) override;
  void ReadDone(TVeskActor& actor) override;
  bool WriteToDevice(TDone done) override;
  void WriteDone(TVeskActor& actor, int32_t kind) override;

  bool PendingValue() const { return pending_; }

 private:
  static constexpr int32_t kWidth = 2;

  bool def_;
  bool pending_ = false;
  bool current_ = false;
};

}  // namespace tav
