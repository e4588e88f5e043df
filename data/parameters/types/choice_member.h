#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What one member of the enumeration or radio family changes of the mechanism that the family
// shares: the width of its numbers, how they read as texts, and its names.

// A child: one value of its directory, named by the child's caption.
struct TChoiceChildMember {
  const char* type_text;   // "UInt16"
  const char* title;       // of the property list
  int32_t width;           // bytes of the child value: 1, 2 or 4
  bool is_signed;          // the value is read as a signed number of its width
  int32_t hex_digits;      // at least, in the "HEX" text
};

// A directory: the value that the drive holds and that its children name.
struct TChoiceDirMember {
  const char* type_text;  // "UInt16 Enumerator"
  const char* title;      // of the property list
  int32_t width;          // bytes of the value, on the drive too: 1, 2 or 4
  bool is_signed;
  int32_t hex_digits;
  bool default_required;   // else "DefValue" is 0 when absent
  bool empty_text_kept;    // an empty value text leaves the pending value; else it is converted
  // The children it chooses among: only those of this member; a child of any other class
  // raises "Invalid class typecast" when others_raise, else it is passed over.
  const TChoiceChildMember& child;
  bool others_raise;
};

// A number in a member's width: its low bytes, read as signed or unsigned.
int64_t InChoiceWidth(int64_t value, int32_t width, bool is_signed);
// The number's pattern of the width in at least digits upper-case hexadecimal digits, and "h".
std::string ChoiceHexText(int64_t value, int32_t width, int32_t digits);

}  // namespace tav
