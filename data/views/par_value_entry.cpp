/*
 * Checks the text a user typed for a parameter before it is written, and formats values for
 * editing and display. ReadParValueEntry picks the rule by parameter type; integers are parsed in
 * their display mode to a raw value that is compared with the raw limits. The outcome is either
 * the text to write or a message with a replacement text for the edit. Nothing here changes the
 * parameter.
 */
#include "data/views/par_value_entry.h"

#include <cstdint>
#include <cstdio>

#include "comm/patterns/parameter_service_collection.h"
#include "data/parameters/parameter.h"
#include "data/parameters/types/choice_dir_parameter.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/string_parameter.h"
#include "data/units/device_unit.h"
#include "data/variables/types/var_text.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {

// The width in bytes of an integer parameter's type and whether it is signed.
struct TIntWidth {
  int bytes = 0;
  bool is_signed = false;
};

// An integer parameter of none of the six listed types counts as 4 bytes unsigned.
TIntWidth WidthOf(const TGenericIntParameter& parameter) {
  if (dynamic_cast<const TIntegerParameter<uint8_t>*>(&parameter)) return {1, false};
  if (dynamic_cast<const TIntegerParameter<int8_t>*>(&parameter)) return {1, true};
  if (dynamic_cast<const TIntegerParameter<uint16_t>*>(&parameter)) return {2, false};
  if (dynamic_cast<const TIntegerParameter<int16_t>*>(&parameter)) return {2, true};
  if (dynamic_cast<const TIntegerParameter<uint32_t>*>(&parameter)) return {4, false};
  return {4, dynamic_cast<const TIntegerParameter<int32_t>*>(&parameter) != nullptr};
}

// The hexadecimal entry as a raw value; text becomes the "$" form that the write takes.
int64_t ReadHexEntry(const TGenericIntParameter& parameter, std::string& text) {
  // The signed cast turns an entry with bit 63 set into a negative number, which the range check
  // below refuses.
  int64_t value = static_cast<int64_t>(ReadVarHexText(text));
  const TIntWidth width = WidthOf(parameter);
  const int bits = width.bytes * 8;
  // The check takes the entry as an unsigned bit pattern, also for signed types: one byte allows 0
  // to 255.
  if (value < 0 || value > (int64_t{1} << bits) - 1) {
    throw Exception(Format("Value out of %d bit integer range!", bits));
  }
  char digits[24];
  // Pads with zeros to the full width, two digits a byte: 1F for a two-byte type becomes $001F.
  std::snprintf(digits, sizeof digits, "$%0*llX", width.bytes * 2,
                static_cast<unsigned long long>(value));
  text = digits;
  // Sign extension comes after the digits are written, so the write text keeps the bit pattern
  // while the limits see the signed number. For int8_t, FF gives 255, bit 7 is set, and 255 - 256
  // = -1; the text stays $FF.
  if (width.is_signed && (value >> (bits - 1)) != 0) value -= int64_t{1} << bits;
  return value;
}

TParValueEntry Refused(const std::string& message, const std::string& edit_text) {
  TParValueEntry entry;
  entry.Message = message;
  entry.EditText = edit_text;
  return entry;
}

TParValueEntry Accepted(const std::string& write_text) {
  TParValueEntry entry;
  entry.Accepted = true;
  entry.WriteText = write_text;
  return entry;
}

// Exceptions from parsing or from reading the limits become refusals, so callers handle a wrong
// entry by its result.
TParValueEntry ReadIntegerEntry(const TGenericIntParameter& parameter, const std::string& edit_text,
                                TUnitSystem system) {
  const std::string mode = parameter.GetDisplayMode();
  std::string write_text = edit_text;
  int64_t raw = 0;
  try {
    const int64_t minimum = parameter.GetRawMin();
    const int64_t maximum = parameter.GetRawMax();
    if (mode == "SCALED") {
      // For an entry of blanks, find_first_not_of returns npos; the std::min limits it to the
      // size, because substr throws on a start beyond the end.
      const std::string text = edit_text.substr(std::min(edit_text.find_first_not_of(" \t"),
                                                         edit_text.size()));
      // The number ends at the first character that is no digit, minus or point: "12.5 mm" splits
      // into 12.5 and mm. An exponent is therefore read as a unit, 1e3 as 1 with unit e3.
      const size_t number_end = text.find_first_not_of("-.0123456789");
      write_text = text.substr(0, number_end);
      const std::string unit =
          number_end == std::string::npos ? "" : TrimBlanks(text.substr(number_end));
      const std::string caption = parameter.Unit().GetCaption(system);
      // The unit may be left out, but one that is typed must match the caption exactly, including
      // case.
      if (!unit.empty() && unit != caption) {
        return Refused("Wrong Unit! Unit '" + caption + "' expected, but '" + unit + "' found!",
                       ParEditText(parameter, system));
      }
      raw = parameter.Unit().TextToRaw(write_text, system);
    } else if (mode == "HEX") {
      raw = ReadHexEntry(parameter, write_text);
    } else if (mode == "BIN") {
      raw = BinStrToValue(edit_text);
    } else {
      raw = StrToInt64(edit_text);
    }
    // The limits themselves are allowed. The refusal offers the limit with its unit, a form that
    // the unit check above accepts in SCALED mode.
    if (raw > maximum) {
      const std::string limit = parameter.GetMaxText(system, mode).WithUnit();
      return Refused("Value is too big. The maximum is " + limit, limit);
    }
    if (raw < minimum) {
      const std::string limit = parameter.GetMinText(system, mode).WithUnit();
      return Refused("Value is too small. The minimum is " + limit, limit);
    }
  } catch (const Exception& error) {
    // An entry that cannot be parsed puts the current value back into the edit, not a limit.
    return Refused(error.Message(), ParEditText(parameter, system));
  }
  return Accepted(write_text);
}

}  // namespace

std::string ParEditText(const TParameter& parameter, TUnitSystem system) {
  return parameter.GetValueText(system, parameter.GetDisplayMode()).WithUnit();
}

TParValueEntry ReadParValueEntry(const TParameter& parameter, const std::string& edit_text,
                                 TUnitSystem system) {
  if (const auto* integer = dynamic_cast<const TGenericIntParameter*>(&parameter)) {
    return ReadIntegerEntry(*integer, edit_text, system);
  }
  if (const auto* text = dynamic_cast<const TStringParameter*>(&parameter)) {
    // Counts bytes, not characters; a text of exactly the maximum size passes.
    if (edit_text.size() > text->MaxSize()) {
      return Refused("Maximal string length exceeded!", ParEditText(parameter, system));
    }
    return Accepted(edit_text);
  }
  // The typed text is dropped here. For a yes/no value the empty text means invert, so a caller
  // that needs the typed text must not take this path.
  return Accepted("");
}

// Directories are tested before radio children, and a radio child without a parent falls through
// to the last branch, where its own display mode applies.
TParameterValueText ParShownValue(const TParameter& parameter, TUnitSystem system) {
  const TParameter* chosen = nullptr;
  if (const auto* enumeration = dynamic_cast<const TChoiceDirParameter<TParameter>*>(&parameter)) {
    chosen = enumeration->GetSelectedChild();
  } else if (const auto* radio = dynamic_cast<const TGenericRadioDirParameter*>(&parameter)) {
    chosen = radio->GetSelectedChild();
  } else if (dynamic_cast<const TGenericRadioChildParameter*>(&parameter) && parameter.Parent()) {
    // The mode comes from the directory, not from the child, so the options of one directory are
    // shown alike.
    const std::string mode = parameter.Parent()->GetDisplayMode();
    if (mode == "SCALED") return TParameterValueText(parameter.GetBoolValue() ? "On" : "Off");
    // Taking just the Value part drops the unit.
    return TParameterValueText(parameter.GetValueText(system, mode).Value);
  } else {
    return parameter.GetValueText(system, parameter.GetDisplayMode());
  }
  // Without a child holding the value, the raw value appears in decimal whatever the display mode
  // is.
  return TParameterValueText(chosen ? chosen->GetChildValueText(parameter.GetDisplayMode())
                                    : parameter.GetRawText("DEC"));
}

}  // namespace tav
