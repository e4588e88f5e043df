#include "script/native/sl_scr_obj_method.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/sl_class.h"
#include "script/interpreter/sl_context.h"

namespace tav {

void TSLScrObjMethod::Execute(TSLContext& context) {
  if (!owner_) {
    throw Exception(Format("%s.Execute: the native object of method %d no longer exists",
                           ClassName(), method_index_));
  }
  // The owner stays while its method runs, whatever the method does to the script's values.
  const TRef<TSLClass> owner = owner_;
  owner->ScriptClass().ExecuteMethod(owner->NativeObject(), method_index_,
                                     context.ContextInterface());
}

}  // namespace tav
