/*
 * Keeps a yes/no value in two stages: pending_ takes what is set or read, and ApplyValue makes it
 * current_. A write sends pending_, and it is applied only once WriteDone finds it taken; defaults
 * and read answers are applied at once.
 */
#include "data/parameters/types/bool_parameter.h"

#include <utility>

#include "script/composites/sl_named_collection.h"

namespace tav {

TBoolParameter::TBoolParameter(TParameterService& service, const TSLNamedCollection& definition)
    : TGenericBoolParameter(service, definition), def_(definition.GetInteger("DefValue") != 0) {
  SetTypeName(TypeWord());
  AddTextProperty("Name", 1);
  AddTextProperty("UPID", 2);
}

bool TBoolParameter::GetBoolValue() const {
  RequireValid();
  return current_;
}

TParameterValueText TBoolParameter::GetDefaultText(TUnitSystem, const std::string& mode) const {
  if (mode == "SCALED") return {def_ ? "True" : "False"};
  if (mode == "HEX") return {def_ ? "1h" : "0h"};
  return {def_ ? "1" : "0"};
}

std::string TBoolParameter::GetRawText(const std::string& mode) const {
  // Read before the mode is looked at, so an invalid value raises even where the text would be
  // empty.
  const bool value = GetBoolValue();
  if (mode == "HEX") return value ? "1h" : "0h";
  if (mode == "DEC") return value ? "1" : "0";
  return "";
}

void TBoolParameter::SetDefault(TUnitSystem) {
  SetBoolValue(def_);
  ApplyValue();
}

void TBoolParameter::ApplyValue() { ApplyPending(pending_, current_); }

bool TBoolParameter::ReadFromDevice(TDone done) { return SendValueRead(std::move(done)); }

void TBoolParameter::ReadDone(TVeskActor& actor) {
  const std::optional<int64_t> word = AnswerValue(actor, kWidth);
  // Without a value in the answer, neither pending_ nor current_ is changed here.
  if (!word) return;
  pending_ = *word != 0;
  ApplyValue();
}

bool TBoolParameter::WriteToDevice(TDone done) {
  return SendValueWrite(kWidth, pending_ ? 1 : 0, std::move(done));
}

void TBoolParameter::WriteDone(TVeskActor& actor, int32_t kind) {
  if (WriteTaken(actor, kind)) ApplyValue();
}

}  // namespace tav
