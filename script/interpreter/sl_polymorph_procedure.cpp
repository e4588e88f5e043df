#include "script/interpreter/sl_polymorph_procedure.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/interpreter/sl_context.h"

namespace tav {

void TSLPolymorphProcedure::AddCase(const TEntry& entry) {
  if (count_ == kMaxEntries)
    throw Exception(Format("Procedure array has only %d entries", kMaxEntries));
  entries_[static_cast<size_t>(count_++)] = entry;
}

void TSLPolymorphProcedure::Execute(TSLContext& context) {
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
