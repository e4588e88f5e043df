#include "script/words/sl_composite_procedures.h"

#include <algorithm>
#include <limits>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {
// The count at depth, of groups of group_size operands below it. A negative count, or one
// beyond the operands present, raises the operand stack's index error.
int32_t GroupCount(TSLContext& context, int32_t depth, int32_t group_size) {
  const int64_t count = OperandAs<TSLLongint>(context, depth).Value();
  const int64_t available = (context.OperandStack().GetCount() - depth - 1) / group_size;
  if (count < 0 || count > available) {
    const int64_t missing = count < 0 ? -1 : std::min<int64_t>(
        static_cast<int64_t>(depth) + count * group_size, std::numeric_limits<int32_t>::max());
    context.OperandStack().Peek(static_cast<int32_t>(missing));
  }
  return static_cast<int32_t>(count);
}

// The name of a key operand, a literal or executable name.
const std::string& KeyAt(TSLContext& context, int32_t depth) {
  return OperandAs<TSLIdent>(context, depth).Name();
}
}  // namespace

void TSLCreateArrayProcedure::Execute(TSLContext& context) {
  const int32_t count = GroupCount(context, 0, 1);
  const auto array = MakeRef<TSLArray>();
  array->SetCapacity(count);
  for (int32_t depth = count; depth >= 1; --depth) array->Add(context.OperandStack().Peek(depth));
  DropOperands(context, count + 1);
  PushObject(context, array.Get());
}

void TSLCreateDictProcedure::Execute(TSLContext& context) {
  const int32_t count = GroupCount(context, 0, 2);
  const auto dictionary = MakeRef<TSLDictionary>();
  dictionary->SetCapacity(count);
  for (int32_t depth = 2 * count; depth >= 2; depth -= 2)
    dictionary->AddObject(KeyAt(context, depth), context.OperandStack().Peek(depth - 1));
  DropOperands(context, 2 * count + 1);
  PushObject(context, dictionary.Get());
}

void TSLCreateRecordProcedure::Execute(TSLContext& context) {
  const int32_t count = GroupCount(context, 1, 2);
  const auto record = MakeRef<TSLRecord>(&OperandAs<TSLDictionary>(context, 0));
  for (int32_t depth = 3; depth <= 2 * count + 1; depth += 2)
    record->SetObjWithName(KeyAt(context, depth), context.OperandStack().Peek(depth - 1));
  DropOperands(context, 2 * count + 2);
  PushObject(context, record.Get());
}

void TSLDictProcedure::Execute(TSLContext& context) {
  const int64_t room = PopInteger(context);
  const auto dictionary = MakeRef<TSLDictionary>();
  // Room is only a hint; a huge one is cut, so that it cannot claim memory for nothing.
  dictionary->SetCapacity(static_cast<int32_t>(std::clamp<int64_t>(room, 0, 1 << 16)));
  PushObject(context, dictionary.Get());
}

void TSLGetCompositeIdentProcedure::Execute(TSLContext& context) {
  const std::string name = OperandAs<TSLComposite>(context, 0).Name();
  DropOperands(context, 1);
  PushObject(context, MakeRef<TSLIdent>(name, false).Get());
}

}  // namespace tav
