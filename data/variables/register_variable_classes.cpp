#include "data/variables/register_variable_classes.h"

#include "data/variables/types/integer_var_item.h"
#include "data/variables/variable_manager.h"

namespace tav {

void RegisterVariableClasses(TVariableManager& manager) {
  manager.RegisterVariableClass(VarItemClassOf<TUInt8VarItem>(), "UInt8");
  manager.RegisterVariableClass(VarItemClassOf<TSInt8VarItem>(), "SInt8");
  manager.RegisterVariableClass(VarItemClassOf<TUInt16VarItem>(), "UInt16");
  manager.RegisterVariableClass(VarItemClassOf<TSInt16VarItem>(), "SInt16");
  manager.RegisterVariableClass(VarItemClassOf<TUInt32VarItem>(), "UInt32");
  manager.RegisterVariableClass(VarItemClassOf<TSInt32VarItem>(), "SInt32");
  manager.RegisterVariableClass(VarItemClassOf<TUInt48VarItem>(), "UInt48");
  manager.RegisterVariableClass(VarItemClassOf<TSInt48VarItem>(), "SInt48");
}

}  // namespace tav
