#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/parameter.h"

namespace tav {

class TDeviceUnit;

// A parameter whose value is an integer of 1, 2 or 4 bytes with a device unit (the unit service's
// unit of the record's "UUID", required), shown scaled ("SCALED", with the unit's caption) or
// raw ("HEX" with two digits per byte and "h", "DEC", "BIN" with eight digits per byte). A UUID
// that the drive's units lack shows unscaled and without caption, as in "English". The record's
// "AdditionalFunction" tells whether the value names another parameter: "UPID" or
// "RAMWRITEUPID" in any letter case, or "UPIDSCALE:" and the UPID of a parameter whose named
// target gives the unit in which the views also show this value.
class TGenericIntParameter : public TParameter {
 public:
  TGenericIntParameter(TParameterService& service, const TSLNamedCollection& definition,
                       int32_t width);

  // The texts of the current value; each raises "Parameter not valid" while it is not valid.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  std::string GetRawText(const std::string& mode) const override;
  double GetSIValue() const override;
  TParameterUnit GetUnit(TUnitSystem system) const override;
  std::string GetDisplayMode() const override;

  // The limits and the default as texts, scaled and raw.
  virtual TParameterValueText GetMinText(TUnitSystem system, const std::string& mode) const = 0;
  virtual TParameterValueText GetMaxText(TUnitSystem system, const std::string& mode) const = 0;
  virtual double GetScaledDefault(TUnitSystem system) const = 0;
  virtual double GetScaledMin(TUnitSystem system) const = 0;
  virtual double GetScaledMax(TUnitSystem system) const = 0;
  virtual int64_t GetRawMin() const = 0;
  virtual int64_t GetRawMax() const = 0;
  virtual int64_t GetRawDefault() const = 0;

  const TDeviceUnit& Unit() const { return *unit_; }
  int32_t UUID() const { return uuid_; }
  int32_t Width() const { return width_; }
  bool ValueIsUPID() const { return value_is_upid_; }
  bool RAMWriteUPID() const { return ram_write_upid_; }
  bool ScaleFromUPID() const { return scale_from_upid_; }
  int32_t ScaleUPID() const { return scale_upid_; }

 protected:
  // A number of the value's width as texts in a display mode; empty in any other mode.
  TParameterValueText NumberText(int64_t raw, TUnitSystem system, const std::string& mode) const;

 private:
  // The number's pattern of the width in upper-case hexadecimal digits, and "h".
  std::string HexText(int64_t raw) const;

  const TDeviceUnit* unit_;
  int32_t uuid_;
  int32_t width_;
  bool value_is_upid_ = false;
  bool ram_write_upid_ = false;
  bool scale_from_upid_ = false;
  int32_t scale_upid_ = 0;
};

}  // namespace tav
