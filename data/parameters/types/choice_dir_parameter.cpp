/*
 * Keeps a number from the drive as a pending and a current value and finds the child that stands
 * for it. SetValue and the texts change pending_ alone; after a default, a read answer or a taken
 * write, ApplyValue hands it with current_ to ApplyPending. Numbers from records, callers and the
 * drive pass through InWidth first, so a child's value is compared with one already cut to the
 * member's width. What depends on the current value goes through GetValue and its validity check,
 * while the default can be asked for at any time.
 */
#include "data/parameters/types/choice_dir_parameter.h"

#include <utility>

#include "data/parameters/types/choice_child_parameter.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_object.h"

namespace tav {

template <class TBase>
TChoiceDirParameter<TBase>::TChoiceDirParameter(TParameterService& service,
                                                const TSLNamedCollection& definition,
                                                const TChoiceDirMember& member)
    : TBase(service, definition), member_(member) {
  const bool has_default = member.default_required || definition.Exists("DefValue");
  // The default is cut like any other value: for an unsigned member of width 1, a record's 300
  // becomes 44.
  def_ = has_default ? InWidth(definition.GetInteger("DefValue")) : 0;
  this->SetTypeName(member.type_text);
  this->Properties().Title = member.title;
  this->AddTextProperty("Name", 1);
  this->AddTextProperty("UPID", 2);
}

template <class TBase>
int64_t TChoiceDirParameter<TBase>::InWidth(int64_t value) const {
  return InChoiceWidth(value, member_.width, member_.is_signed);
}

template <class TBase>
TParameterValueText TChoiceDirParameter<TBase>::GetValueText(TUnitSystem,
                                                             const std::string&) const {
  return TParameterValueText(std::to_string(GetValue()));
}

template <class TBase>
void TChoiceDirParameter<TBase>::SetValueText(const std::string& text, TUnitSystem,
                                              const std::string&) {
  // The test has to precede the conversion, because an empty text is no integer.
  if (text.empty() && member_.empty_text_kept) return;
  SetValue(StrToInt(text));
}

template <class TBase>
TParameterValueText TChoiceDirParameter<TBase>::GetDefaultText(TUnitSystem,
                                                               const std::string&) const {
  return TParameterValueText(std::to_string(def_));
}

template <class TBase>
std::string TChoiceDirParameter<TBase>::GetRawText(const std::string& mode) const {
  const int64_t value = GetValue();
  if (mode == "HEX") return ChoiceHexText(value, member_.width, member_.hex_digits);
  if (mode == "DEC") return std::to_string(value);
  return "";
}

template <class TBase>
void TChoiceDirParameter<TBase>::SetDefault(TUnitSystem) {
  pending_ = def_;
  ApplyValue();
}

template <class TBase>
void TChoiceDirParameter<TBase>::ApplyValue() { this->ApplyPending(pending_, current_); }

template <class TBase>
bool TChoiceDirParameter<TBase>::ReadFromDevice(TParameter::TDone done) {
  return this->SendValueRead(std::move(done));
}

template <class TBase>
void TChoiceDirParameter<TBase>::ReadDone(TVeskActor& actor) {
  const std::optional<int64_t> value = this->AnswerValue(actor, member_.width);
  // An answer without a value leaves pending_ and current_ as they were.
  if (!value) return;
  // InWidth settles the sign however the bytes were widened: in width 2, both 65535 and -1 become
  // -1 for a signed member and 65535 for an unsigned one.
  pending_ = InWidth(*value);
  ApplyValue();
}

template <class TBase>
bool TChoiceDirParameter<TBase>::WriteToDevice(TParameter::TDone done) {
  return this->SendValueWrite(member_.width, pending_, std::move(done));
}

template <class TBase>
void TChoiceDirParameter<TBase>::WriteDone(TVeskActor& actor, int32_t kind) {
  // After a write that is not taken, current_ keeps the old value and pending_ the one that was
  // tried.
  if (this->WriteTaken(actor, kind)) ApplyValue();
}

template <class TBase>
int64_t TChoiceDirParameter<TBase>::GetValue() const {
  this->RequireValid();
  return current_;
}

template <class TBase>
void TChoiceDirParameter<TBase>::SetValue(int64_t value) {
  pending_ = InWidth(value);
}

template <class TBase>
TParameter* TChoiceDirParameter<TBase>::GetSelectedChild() const {
  return FindChild(GetValue());
}

template <class TBase>
TParameter* TChoiceDirParameter<TBase>::GetDefaultChild() const {
  return FindChild(def_);
}

template <class TBase>
std::vector<TParameter*> TChoiceDirParameter<TBase>::GetChildren() const {
  std::vector<TParameter*> children;
  for (TParameter* child = this->FirstChild(); child; child = child->NextSibling()) {
    if (IsChoice(*child)) children.push_back(child);
  }
  return children;
}

template <class TBase>
TParameter* TChoiceDirParameter<TBase>::FindChild(int64_t value) const {
  for (TParameter* child = this->FirstChild(); child; child = child->NextSibling()) {
    // The class is checked before the value is asked for. Of two children with the same value the
    // first in order wins, and children behind the match are not looked at, so one of another
    // class raises only if it comes earlier.
    if (IsChoice(*child) && child->GetChildValue() == value) return child;
  }
  return nullptr;
}

template <class TBase>
bool TChoiceDirParameter<TBase>::IsChoice(const TParameter& child) const {
  const TChoiceChild* choice = child.AsChoiceChild();
  // The class is recognised by the address of the member row, not by its contents. A child must
  // therefore be built with the very object that member_.child refers to; a copy with equal fields
  // would not match.
  if (choice && &choice->Member() == &member_.child) return true;
  if (member_.others_raise) RaiseInvalidCast();
  return false;
}

// The template's methods are defined in this file, so another base needs its own line here.
template class TChoiceDirParameter<TParameter>;
template class TChoiceDirParameter<TGenericDirParameter>;

}  // namespace tav
