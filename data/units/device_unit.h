#pragma once

#include <cstdint>
#include <string>

#include "data/units/unit_info.h"
#include "data/units/unit_system.h"

namespace tav {

class TSLDictionary;

// The unit that a drive's module definition declares for parameters and variables, with the
// conversions between the drive's raw integers and the scaled values shown to the user. It gives
// caption, offset and scale for SI, Metric and Imperial; in any other system ("English" among
// them) values show unscaled and without caption.
class TDeviceUnit {
 public:
  // A unit that shows values unscaled and without caption in every system, as in "English".
  TDeviceUnit() = default;
  // From a device-unit record: "UUID", "UnitName" and caption, offset and scale (reals) of each
  // of "Imperial", "Metric" and "SI"; a missing or ill-typed key raises the dictionary's error,
  // a UUID outside 32 bits "TDeviceUnit.Create: UUID <uuid> out of range".
  explicit TDeviceUnit(const TSLDictionary& record);

  TUnitInfo GetUnitInfo(TUnitSystem system) const;
  std::string GetCaption(TUnitSystem system) const { return GetUnitInfo(system).Caption; }

  // raw × Scale + Offset.
  double RawToScaled(TUnitSystem system, int64_t raw) const;
  // (value − Offset) / Scale in extended precision, stored as a double and rounded to the
  // nearest integer, halves to the even one. A Scale of 0 raises "Floating point division by
  // zero" (0 / 0 "Invalid floating point operation"), a result beyond 64 bits "Invalid floating
  // point operation".
  int64_t ScaledToRaw(TUnitSystem system, double value) const;
  // RawToScaled as the text of every scaled value: up to 15 significant digits, "." as decimal
  // separator, no caption.
  std::string RawToText(TUnitSystem system, int64_t raw) const;
  // The text read as a real with "." as decimal separator, then ScaledToRaw; a text that is no
  // number raises "'<text>' is not a valid floating point value".
  int64_t TextToRaw(const std::string& text, TUnitSystem system) const;

  const std::string& UnitName() const { return unit_name_; }
  int32_t UUID() const { return uuid_; }

 private:
  TUnitInfo imperial_;
  TUnitInfo metric_;
  TUnitInfo si_;
  std::string unit_name_;
  int32_t uuid_ = 0;
};

}  // namespace tav
