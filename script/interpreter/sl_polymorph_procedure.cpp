/*
 * Chooses a handler by the kind of an operand. While all cases look at one depth, a table indexed
 * by kind gives the case directly; once depths differ, the cases are tried in the order they were
 * added. Both paths prefer the earliest case that fits.
 */
#include "script/interpreter/sl_polymorph_procedure.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/interpreter/sl_context.h"

namespace tav {

void TSLPolymorphProcedure::AddCase(const TEntry& entry) {
  if (count_ == kMaxEntries)
    throw Exception(Format("Procedure array has only %d entries", kMaxEntries));
  // Once the cases differ in depth, they stay mixed.
  const bool mixed = count_ > 0 && entry.depth != one_depth_;
  // Depths 0, 0 give 0; depths 0, 1 give -1, and a third case at 0 still differs from -1, so it
  // stays.
  one_depth_ = mixed ? -1 : entry.depth;
  for (int32_t kind = entry.first; kind <= entry.last; ++kind) {
    int8_t& first_case = case_of_kind_[static_cast<size_t>(kind)];
    // A kind already claimed keeps its earlier case, as overlapping ranges must resolve the way
    // the ordered search does.
    if (first_case == kNoCase) first_case = static_cast<int8_t>(count_);
  }
  entries_[static_cast<size_t>(count_++)] = entry;
}

void TSLPolymorphProcedure::Execute(TSLContext& context) {
  if (one_depth_ < 0) {
    ExecuteAtMixedDepths(context);
    return;
  }
  const TSLObject* operand = context.OperandStack().Peek(one_depth_);
  const int8_t chosen = operand ? case_of_kind_[operand->Kind()] : kNoCase;
  if (chosen == kNoCase) RaiseNoCase(operand);
  entries_[static_cast<size_t>(chosen)].handler(context);
}

// Also reached with an empty table, where the operand is reported as absent; otherwise a failure
// names the operand that the last case looked at.
void TSLPolymorphProcedure::ExecuteAtMixedDepths(TSLContext& context) const {
  const TSLObject* operand = nullptr;
  for (int32_t i = 0; i < count_; ++i) {
    const TEntry& entry = entries_[static_cast<size_t>(i)];
    operand = context.OperandStack().Peek(entry.depth);
    if (operand && operand->Kind() >= entry.first && operand->Kind() <= entry.last) {
      entry.handler(context);
      return;
    }
  }
  RaiseNoCase(operand);
}

void TSLPolymorphProcedure::RaiseNoCase(const TSLObject* operand) const {
  const std::string operand_class = operand ? operand->ClassName() : std::string("absent");
  throw Exception(
      Format("Procedure '%s' doesn't work on object with class %s", ClassName(), operand_class));
}

}  // namespace tav
