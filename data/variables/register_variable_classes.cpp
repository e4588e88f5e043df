/*
 * Binds each type name to the class that implements its variables. The manager must have been
 * filled this way before a section adds variables, because TDirItem looks up the class by the type
 * name and calls the result with service, kind and section to create the object.
 */
#include "data/variables/register_variable_classes.h"

#include "data/variables/types/bool_var_item.h"
#include "data/variables/types/enum_var_item.h"
#include "data/variables/types/float_var_item.h"
#include "data/variables/types/integer_var_item.h"
#include "data/variables/types/string_var_item.h"
#include "data/variables/variable_manager.h"

namespace tav {

void RegisterVariableClasses(TVariableManager& manager) {
  manager.RegisterVariableClass(VarItemClassOf<TUInt8VarItem>(), "UInt8");
  manager.RegisterVariableClass(VarItemClassOf<TSInt8VarItem>(), "SInt8");
  // TDirItem writes "UInt16" and "UInt32" literally for radio directories, so these two names must
  // stay registered.
  manager.RegisterVariableClass(VarItemClassOf<TUInt16VarItem>(), "UInt16");
  manager.RegisterVariableClass(VarItemClassOf<TSInt16VarItem>(), "SInt16");
  manager.RegisterVariableClass(VarItemClassOf<TUInt32VarItem>(), "UInt32");
  manager.RegisterVariableClass(VarItemClassOf<TSInt32VarItem>(), "SInt32");
  manager.RegisterVariableClass(VarItemClassOf<TUInt48VarItem>(), "UInt48");
  manager.RegisterVariableClass(VarItemClassOf<TSInt48VarItem>(), "SInt48");
  manager.RegisterVariableClass(VarItemClassOf<TBoolVarItem>(), "Bool");
  manager.RegisterVariableClass(VarItemClassOf<TBool16VarItem>(), "Bool16");
  manager.RegisterVariableClass(VarItemClassOf<TStringVarItem>(), "String");
  // Two separate 32-bit float classes; the type name alone decides which of them a variable gets.
  manager.RegisterVariableClass(VarItemClassOf<TTavFloat32VarItem>(), "TavFloat");
  manager.RegisterVariableClass(VarItemClassOf<TFloat32VarItem>(), "FloatIEEE754");
  manager.RegisterVariableClass(VarItemClassOf<TEnumDir16VarItem>(), "EnumDir16");
  manager.RegisterVariableClass(VarItemClassOf<TEnumDir8VarItem>(), "EnumDir8");
}

}  // namespace tav
