/*
 * Reads one display unit from its table entry and inverts its linear scaling: with Scale 2 and
 * Offset 5, a shown 11 goes back to the base value 3.
 */
#include "data/units/display_unit.h"

#include "runtime/text/float_failures.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TDisplayUnit::TDisplayUnit(const TSLDictionary& definition)
    : Name(definition.GetString("Name")),
      Offset(definition.GetReal("Offset")),
      Scale(definition.GetReal("Scale")),
      UnitSystem(definition.GetString("UnitSystem")) {}

double TDisplayUnit::FromDisplay(double value) const { return RealDivide(value - Offset, Scale); }

}  // namespace tav
