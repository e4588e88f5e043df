#pragma once

#include <string>

#include "data/parameters/parameter.h"
#include "data/units/unit_system.h"

namespace tav {

// What the value edit of the parameter list makes of its text for one parameter: the text that
// the write takes, or a refusal with its message and the text the edit shows instead (selected,
// so that a second Enter takes it).
struct TParValueEntry {
  bool Accepted = false;
  std::string WriteText;  // accepted: for TParameter::SetValueText; empty inverts a yes/no value
  std::string Message;    // refused
  std::string EditText;   // refused
};

// Integers by their display mode: "SCALED" a number with the unit's caption or none, "DEC"
// decimal, "HEX" hexadecimal digits with "$" in front or "h" behind, checked against the width
// of the type and, for signed types, sign-extended, "BIN" binary digits; every value within the
// limits (signed 64-bit comparison). Strings up to their maximum size. Any other parameter is
// accepted with an empty text.
TParValueEntry ReadParValueEntry(const TParameter& parameter, const std::string& edit_text,
                                 TUnitSystem system);

// The value as the edit shows it: the value text in the parameter's display mode, then a blank
// and the unit when there is one.
std::string ParEditText(const TParameter& parameter, TUnitSystem system);

// The value as the windows show it beside its parameter: an enumeration or radio directory the
// text of the child that holds its value (the raw value in decimal when none does), a radio child
// "On" or "Off" under its directory's "SCALED" mode and else its text in that mode, both without
// unit; any other parameter its value text in its own display mode.
TParameterValueText ParShownValue(const TParameter& parameter, TUnitSystem system);

}  // namespace tav
