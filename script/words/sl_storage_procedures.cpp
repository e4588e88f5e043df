#include "script/words/sl_storage_procedures.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/tasks/script_debugger_interface.h"
#include "script/tasks/script_task_interface.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {
TSLContextImplementation& Implementation(TSLContext& context) {
  return As<TSLContextImplementation>(&context);
}

// Tells the debugger of a context in debug mode about a loaded script that has a storage ID.
void AnnounceScript(TSLContext& context, const std::string& storage_name,
                    const std::string& announced_name) {
  const TSLContextImplementation& implementation = Implementation(context);
  if (!implementation.DebugMode() || !implementation.ScriptTask()) return;
  TScriptDebuggerInterface* debugger = implementation.ScriptTask()->GetDebugger();
  uint16_t storage_id = 0;
  if (debugger && CurrentStorageManager().StorageIDs().FindID(storage_name, storage_id))
    debugger->AddScript(announced_name, storage_id);
}
}  // namespace

void TSLLoadObjProcedure::Execute(TSLContext& context) {
  const std::string path = PopString(context);
  TStorageManager& manager = CurrentStorageManager();
  // What is loaded keeps its positions, debugged or not, so that an error in it names its file and
  // line: an archive's entry keeps the lines of its source as the program's archives are packed.
  const TRef<TSLStorageObject> object = manager.GetObject(path, saRead, true);
  TSLObject* data = object->GetData();
  if (!data) throw Exception(Format("loadobj: '%s' holds no value", path));
  AnnounceScript(context, object->GetName(), object->GetName());
  PushObject(context, data);
}

void TSLLoadStoObjProcedure::Execute(TSLContext& context) {
  const TStorageAccess access = StrToStorageAccess(OperandAs<TSLString>(context, 0).Value());
  const std::string path = OperandAs<TSLString>(context, 1).Value();
  const TRef<TSLStorageObject> object =
      CurrentStorageManager().GetObject(path, access, Implementation(context).DebugMode());
  DropOperands(context, 2);
  AnnounceScript(context, object->GetName(), path);
  PushObject(context, object.Get());
}

void TSLSaveObjProcedure::Execute(TSLContext& context) {
  const TRef<TSLObject> value = context.OperandStack().Peek(0);
  const TRef<TSLStorageObject> object =
      CurrentStorageManager().CreateObject(OperandAs<TSLString>(context, 1).Value());
  object->SetData(value.Get());
  object->Write();
  DropOperands(context, 2);
}

}  // namespace tav
