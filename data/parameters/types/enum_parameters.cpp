/*
 * Holds the constant rows that set the enumeration classes apart, and the constructors that tie
 * each class to its row; the behaviour itself lies in the two choice templates. Parameters keep
 * references to these rows, and a directory recognises its children by the row's address, so each
 * row must stay a single object that outlives them.
 */
#include "data/parameters/types/enum_parameters.h"

namespace tav {

namespace {
// type text, title, width, signed, hexadecimal digits
const TChoiceChildMember kChild8 = {"UInt8", "UInt8 EnumChild", 1, false, 2};
const TChoiceChildMember kChild16 = {"UInt16", "EnumChild16", 2, false, 4};
// Equal to kChild16 but for its texts, yet it must remain a separate object: merging the two would
// let a directory of one class accept the children of the other.
const TChoiceChildMember kChild32 = {"UInt32", "EnumChild32", 2, false, 4};

// type text, title, width, signed, hexadecimal digits, default required, empty text kept, child,
// others raise
const TChoiceDirMember kDir8 = {
    "UInt8 Enumerator", "UInt8 Enumerator Parameter", 1, false, 2, true, true, kChild8, true};
const TChoiceDirMember kDir16 = {
    "UInt16 Enumerator", "UInt16 Enumerator Parameter", 2, false, 4, true, true, kChild16, true};
// With this width a value of 65537 is cut to 1.
const TChoiceDirMember kDir32 = {
    "UInt32 Enumerator", "UInt32 Enumerator Parameter", 2, false, 4, false, true, kChild32, true};
}  // namespace

TEnumDir8Parameter::TEnumDir8Parameter(TParameterService& service,
                                       const TSLNamedCollection& definition)
    : TChoiceDirParameter(service, definition, kDir8) {}

TEnumDir16Parameter::TEnumDir16Parameter(TParameterService& service,
                                         const TSLNamedCollection& definition)
    : TChoiceDirParameter(service, definition, kDir16) {}

TEnumDir32Parameter::TEnumDir32Parameter(TParameterService& service,
                                         const TSLNamedCollection& definition)
    : TChoiceDirParameter(service, definition, kDir32) {}

// The row given here must be the one that kDir8 names as its child, or the directory would raise
// on this child.
TEnumChild8Parameter::TEnumChild8Parameter(TParameterService& service,
                                           const TSLNamedCollection& definition)
    : TChoiceChildParameter(service, definition, kChild8) {}

TEnumChild16Parameter::TEnumChild16Parameter(TParameterService& service,
                                             const TSLNamedCollection& definition)
    : TChoiceChildParameter(service, definition, kChild16) {}

TEnumChild32Parameter::TEnumChild32Parameter(TParameterService& service,
                                             const TSLNamedCollection& definition)
    : TChoiceChildParameter(service, definition, kChild32) {}

}  // namespace tav
