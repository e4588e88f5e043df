/*
 * Lets code that holds only a composite make a new procedure.
 */
#include "script/sl_procedure.h"

namespace tav {

TRef<TSLComposite> TSLProcedure::CreateInstance() const { return MakeRef<TSLProcedure>(); }

}  // namespace tav
