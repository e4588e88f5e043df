/*
 * Defines, removes and looks up names for scripts, and moves dictionaries on and off the
 * dictionary stack. Words that take a name or a dictionary read it by depth, 0 being the top of
 * the operand stack, and drop it after use; those that take a string pop it. Names with a
 * namespace prefix go through the context's own look-up instead of a single dictionary.
 */
#include "script/words/sl_name_procedures.h"

#include "runtime/text/format.h"
#include "script/interpreter/raise_script_error.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/interpreter/sl_operands.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {
// The dictionaries a script cannot leave with "end": System, Create and Global.
constexpr int32_t kBaseDictionaries = 3;

TSLContextImplementation& Implementation(TSLContext& context) {
  return As<TSLContextImplementation>(&context);
}
}  // namespace

void TSLDefProcedure::Execute(TSLContext& context) {
  const TRef<TSLObject> value = context.OperandStack().Peek(0);
  const std::string name = OperandAs<TSLIdent>(context, 1).Name();
  TSLDictionary* target = &As<TSLDictionary>(context.DictionaryStack().Peek(0));
  std::string entry = name;
  // For "ns:a.b" the look-up sets target to the dictionary that holds b, and entry becomes "b",
  // the part after the last ':' or '.'. A dotted name without a colon, such as "a.b", skips this
  // and is stored whole in the top dictionary.
  if (name.find(':') != std::string::npos) {
    // The look-up names the dictionary of the last part, whether that part exists or not.
    Implementation(context).FindObject(name, &target);
    if (!target) {
      DropOperands(context, 2);
      RaiseScriptError(context, Format("namespace '%s' not found", name));
      return;
    }
    entry = name.substr(name.find_last_of(":.") + 1);
  }
  target->ReplaceObject(entry, value.Get());
  DropOperands(context, 2);
}

void TSLUndefProcedure::Execute(TSLContext& context) {
  const std::string name = KeyOperand(context, 0);
  auto& dictionary = OperandAs<TSLDictionary>(context, 1);
  if (dictionary.Exists(name)) dictionary.RemoveObject(name);
  DropOperands(context, 2);
}

void TSLKnownProcedure::Execute(TSLContext& context) {
  const bool known =
      OperandAs<TSLDictionary>(context, 1).Exists(OperandAs<TSLIdent>(context, 0).Name());
  // The answer is worked out before the drop, which takes its operands away, and pushed after it,
  // or the drop would remove the answer itself.
  DropOperands(context, 2);
  PushBoolean(context, known);
}

void TSLGKnownProcedure::Execute(TSLContext& context) {
  const bool known =
      Implementation(context).FindObject(OperandAs<TSLIdent>(context, 0).Name()) != nullptr;
  DropOperands(context, 1);
  PushBoolean(context, known);
}

void TSLNKnownProcedure::Execute(TSLContext& context) {
  PushBoolean(context, Implementation(context).Namespaces().Exists(PopString(context)));
}

void TSLBeginProcedure::Execute(TSLContext& context) {
  // Pushed before the operand is dropped, so the dictionary is on one of the two stacks
  // throughout.
  context.PushDictionary(&OperandAs<TSLDictionary>(context, 0));
  DropOperands(context, 1);
}

void TSLEndProcedure::Execute(TSLContext& context) {
  // With three dictionaries left the word fails and the stack stays as it is; with four the top
  // one goes.
  if (context.DictionaryStack().GetCount() <= kBaseDictionaries) {
    RaiseScriptError(context, "tried to delete global dictionary");
    return;
  }
  context.DictionaryStack().Pop(false);
}

void TSLCurrentdictProcedure::Execute(TSLContext& context) {
  PushObject(context, context.DictionaryStack().Peek(0));
}

void TSLCreateNamespaceProcedure::Execute(TSLContext& context) {
  context.RegisterNamespace(PopString(context), MakeRef<TSLDictionary>().Get());
}

void TSLImportProcedure::Execute(TSLContext& context) {
  CurrentStorageManager().ImportIntoContext(PopString(context), context);
}

}  // namespace tav
