#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/parameters/types/choice_member.h"
#include "data/parameters/types/generic_dir_parameter.h"

namespace tav {

// The directory of an enumeration or radio parameter, on any base: a number on the drive whose
// meaningful values its children name. The default is the record's "DefValue"; texts set the
// pending value without range check, cut to the member's width; the value shows in decimal
// whatever the display mode. The drive reads and writes it in the member's width, little-endian,
// by the commands 0x88 and 0x89.
template <class TBase>
class TChoiceDirParameter : public TBase {
 public:
  TChoiceDirParameter(TParameterService& service, const TSLNamedCollection& definition,
                      const TChoiceDirMember& member);

  // The current value in decimal, without unit; raises "Parameter not valid" while it is not
  // valid.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  // An integer text (decimal, or hexadecimal after "$", "x" or "0x") whatever the display mode;
  // one that is no integer raises "'<text>' is not a valid integer value". An empty text changes
  // nothing where the member keeps it.
  void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode) override;
  TParameterValueText GetDefaultText(TUnitSystem system, const std::string& mode) const override;
  // "HEX" at least the member's digits and "h", "DEC" decimal, else empty; raises "Parameter
  // not valid" while it is not valid.
  std::string GetRawText(const std::string& mode) const override;
  int64_t GetRawValue() const override { return GetValue(); }
  void SetDefault(TUnitSystem system) override;
  void ApplyValue() override;

  bool ReadFromDevice(TParameter::TDone done) override;
  void ReadDone(TVeskActor& actor) override;
  bool WriteToDevice(TParameter::TDone done) override;
  void WriteDone(TVeskActor& actor, int32_t kind) override;

  // The current value; raises "Parameter not valid" while it is not valid.
  int64_t GetValue() const;
  // The pending value, cut to the width.
  void SetValue(int64_t value);
  // The first child, in order, that holds the current value (raises "Parameter not valid" while
  // the value is not valid) or the default; nullptr when none does.
  TParameter* GetSelectedChild() const;
  TParameter* GetDefaultChild() const;
  // The children of the member's child class, in order.
  std::vector<TParameter*> GetChildren() const;

  const TChoiceDirMember& Member() const { return member_; }
  int64_t DefValue() const { return def_; }
  int64_t PendingValue() const { return pending_; }

 private:
  int64_t InWidth(int64_t value) const;
  TParameter* FindChild(int64_t value) const;
  // Whether child is a child of the member's class; another raises where the member says so.
  bool IsChoice(const TParameter& child) const;

  const TChoiceDirMember& member_;
  int64_t def_;
  int64_t pending_ = 0;
  int64_t current_ = 0;
};

extern template class TChoiceDirParameter<TParameter>;
extern template class TChoiceDirParameter<TGenericDirParameter>;

}  // namespace tav
