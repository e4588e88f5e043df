/*
 * Sorts parameter nodes into the few kinds that the exports tell apart, and reads what those kinds
 * have in common. Casts on the node's class decide: KindOf caches the answer for each thread,
 * TextMaxSize tries the two text classes, and TChoiceView reaches enumeration and radio
 * directories through ChoiceCall, since they are separate template classes. The stringlet
 * functions work on plain text and cut it into the four-character words of the drive.
 */
#include "tools/export/parameter_kind.h"

#include <typeinfo>
#include <utility>

#include "data/parameters/parameter.h"
#include "data/parameters/types/choice_dir_parameter.h"
#include "data/parameters/types/generic_bool_parameter.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/text_parameter.h"
#include "data/units/unit_manager.h"
#include "runtime/exception.h"

namespace tav {

namespace {

using TEnumDir = TChoiceDirParameter<TParameter>;
using TRadioDir = TChoiceDirParameter<TGenericDirParameter>;

// Hands the node to call as its concrete directory class. A node that is neither raises, so a
// TChoiceView of another kind fails at its first use and not when it is built.
template <class TResult>
TResult ChoiceCall(const TParameter& node, auto call) {
  if (const auto* enumeration = dynamic_cast<const TEnumDir*>(&node)) return call(*enumeration);
  if (const auto* radio = dynamic_cast<const TRadioDir*>(&node)) return call(*radio);
  throw Exception("Invalid class typecast");
}

TParameterKind KindOfClass(const TParameter& node) {
  // Order matters: choice children leave first, and the bit radio class is asked for before the
  // general radio directory, whose cast may accept it too.
  if (node.AsChoiceChild()) return pkOther;
  if (dynamic_cast<const TGenericIntParameter*>(&node)) return pkInteger;
  if (dynamic_cast<const TGenericBoolParameter*>(&node)) return pkBoolean;
  if (dynamic_cast<const TTextParameter<TGenericStrParameter>*>(&node) ||
      dynamic_cast<const TTextParameter<TGenericDirParameter>*>(&node)) {
    return pkString;
  }
  if (dynamic_cast<const TEnumDir*>(&node)) return pkEnumDir;
  if (dynamic_cast<const TRadioDirBitParameter*>(&node)) return pkBitRadioDir;
  if (dynamic_cast<const TRadioDir*>(&node)) return pkRadioDir;
  return pkOther;
}

}  // namespace


TParameterKind KindOf(const TParameter& node) {
  // The kind follows from the class alone, and the casts through the class templates cost more
  // than a row of an export: each thread asks them once per class.
  thread_local std::vector<std::pair<const std::type_info*, TParameterKind>> known;
  const std::type_info* type = &typeid(node);
  for (const auto& [known_type, kind] : known) {
    if (known_type == type) return kind;
  }
  return known.emplace_back(type, KindOfClass(node)).second;
}

int32_t TextMaxSize(const TParameter& node) {
  if (const auto* text = dynamic_cast<const TTextParameter<TGenericStrParameter>*>(&node)) {
    return text->MaxSize();
  }
  if (const auto* text = dynamic_cast<const TTextParameter<TGenericDirParameter>*>(&node)) {
    return text->MaxSize();
  }
  return 0;
}

TChoiceView::TChoiceView(const TParameter& node) : node_(node) {}

const TChoiceDirMember& TChoiceView::Member() const {
  // The return type is spelled out so that the lambda passes on the reference; a deduced one would
  // copy the member and leave a dangling reference.
  return ChoiceCall<const TChoiceDirMember&>(
      node_, [](const auto& dir) -> const TChoiceDirMember& { return dir.Member(); });
}

int64_t TChoiceView::DefValue() const {
  return ChoiceCall<int64_t>(node_, [](const auto& dir) { return dir.DefValue(); });
}

std::vector<TParameter*> TChoiceView::Children() const {
  return ChoiceCall<std::vector<TParameter*>>(node_,
                                              [](const auto& dir) { return dir.GetChildren(); });
}

const TParameter* TChoiceView::Selected() const {
  return ChoiceCall<const TParameter*>(
      node_, [](const auto& dir) -> const TParameter* { return dir.GetSelectedChild(); });
}

// Rounds up: 10 characters take 3 words, 0 take none.
int32_t StringletCount(int32_t max_size) { return (max_size + 3) / 4; }

std::string Stringlet(const std::string& text, int32_t n) {
  const size_t start = static_cast<size_t>(n - 1) * 4;
  return start < text.size() ? text.substr(start, 4) : std::string();
}

uint32_t StringletWord(const std::string& stringlet) {
  uint32_t word = 0;
  for (size_t i = 0; i < stringlet.size() && i < 4; ++i) {
    // The cast to unsigned char keeps a character from 80h up from filling the higher bytes with
    // its sign. "AB" gives 4241h.
    word |= static_cast<uint32_t>(static_cast<unsigned char>(stringlet[i])) << (8 * i);
  }
  return word;
}

}  // namespace tav
