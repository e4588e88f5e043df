#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/units/unit_system.h"

namespace tav {

class TParameter;
struct TChoiceDirMember;

// What the exports and the printout tell apart of a parameter node.
enum TParameterKind : uint8_t {
  pkOther,        // plain directories, enumeration and radio children
  pkInteger,
  pkBoolean,
  pkString,       // string parameters and capacity directories
  pkEnumDir,
  pkRadioDir,     // 16 and 32 bits
  pkBitRadioDir,
};

TParameterKind KindOf(const TParameter& node);

// A string parameter's or capacity directory's longest text.
int32_t TextMaxSize(const TParameter& node);

// What an enumeration or radio directory holds: its member, default value, children of its
// choice class and the child holding the current value (raises "Parameter not valid" while the
// value is not; nullptr when no child holds it).
struct TChoiceView {
  explicit TChoiceView(const TParameter& node);
  const TChoiceDirMember& Member() const;
  int64_t DefValue() const;
  std::vector<TParameter*> Children() const;
  const TParameter* Selected() const;

 private:
  const TParameter& node_;
};

// The text split into stringlets of four characters, as the drive numbers the words of a text
// parameter: count of them for a text of at most max_size characters.
int32_t StringletCount(int32_t max_size);
// The characters of stringlet n (1, 2, ...) of the text, none to four.
std::string Stringlet(const std::string& text, int32_t n);
// The characters as a little-endian word, the first in the low byte.
uint32_t StringletWord(const std::string& stringlet);

}  // namespace tav
