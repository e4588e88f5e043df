/*
 * Gives a choice's child node its fixed value, its display texts and its validity, the last of
 * which comes from the parent.
 */
#include "data/parameters/types/choice_child_parameter.h"

#include "script/composites/sl_named_collection.h"

namespace tav {

template <class TBase>
TChoiceChildParameter<TBase>::TChoiceChildParameter(TParameterService& service,
                                                    const TSLNamedCollection& definition,
                                                    const TChoiceChildMember& member)
    : TBase(service, definition),
      TChoiceChild(member,
                   InChoiceWidth(definition.GetInteger("ChildValue"), member.width,
                                 member.is_signed)) {
  this->SetTypeName(member.type_text);
  this->Properties().Title = member.title;
  this->AddTextProperty("Child Name", 1);
  this->AddTextProperty("Child Value", 4);
  this->AddTextProperty("Parent Name", 5);
  this->AddTextProperty("Parent UPID", 3);
}

template <class TBase>
std::string TChoiceChildParameter<TBase>::GetChildValueText(const std::string& mode) const {
  if (mode == "HEX") return ChoiceHexText(ChildValue(), Member().width, Member().hex_digits);
  if (mode == "DEC") return std::to_string(ChildValue());
  return this->Caption();
}

// Passes pfSetsVFlags up to the parent, but only online and only if there is a parent.
template <class TBase>
void TChoiceChildParameter<TBase>::TreeLoaded(bool online) {
  if (online && this->TestFlag(pfSetsVFlags) && this->Parent()) {
    this->Parent()->SetFlag(pfSetsVFlags);
  }
}

// A child keeps no validity of its own; without a parent it counts as not valid.
template <class TBase>
bool TChoiceChildParameter<TBase>::IsValid() const {
  return this->Parent() && this->Parent()->IsValid();
}

// The member bodies are in this source file, so a further base class needs its own line here or
// its users fail to link.
template class TChoiceChildParameter<TParameter>;
template class TChoiceChildParameter<TGenericBoolParameter>;

}  // namespace tav
