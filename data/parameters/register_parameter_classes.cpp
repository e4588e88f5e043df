/*
 * Hands the parameter manager one class object per node type, keyed by that type's own TypeWord.
 * The helper template takes both from the type itself, so a further type needs its include, a
 * static TypeWord and one line in the list.
 */
#include "data/parameters/register_parameter_classes.h"

#include "data/parameters/parameter_manager.h"
#include "data/parameters/types/bool_parameter.h"
#include "data/parameters/types/cap_dir_parameter.h"
#include "data/parameters/types/class_dir_parameter.h"
#include "data/parameters/types/directory_parameter.h"
#include "data/parameters/types/enum_parameters.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/string_parameter.h"

namespace tav {

namespace {
// TNode has to offer a TypeWord that can be called without an object, as TBoolParameter does with
// "Bool" and TCapDirParameter with "CapDir"; a type without it does not compile.
template <class TNode>
void Register(TParameterManager& manager) {
  manager.RegisterParameterClass(ParameterClassOf<TNode>(), TNode::TypeWord());
}
}  // namespace

void RegisterParameterClasses(TParameterManager& manager) {
  Register<TUInt8Parameter>(manager);
  Register<TSInt8Parameter>(manager);
  Register<TUInt16Parameter>(manager);
  Register<TSInt16Parameter>(manager);
  Register<TUInt32Parameter>(manager);
  Register<TSInt32Parameter>(manager);
  Register<TEnumDir32Parameter>(manager);
  Register<TEnumDir16Parameter>(manager);
  Register<TEnumDir8Parameter>(manager);
  Register<TEnumChild32Parameter>(manager);
  Register<TEnumChild16Parameter>(manager);
  Register<TEnumChild8Parameter>(manager);
  Register<TRadioDir32Parameter>(manager);
  Register<TRadioDir16Parameter>(manager);
  Register<TRadioDirBitParameter>(manager);
  Register<TRadioChild32Parameter>(manager);
  Register<TRadioChildParameter>(manager);
  Register<TRadioChildBitParameter>(manager);
  Register<TDirectoryParameter>(manager);
  Register<TBoolParameter>(manager);
  Register<TStringParameter>(manager);
  Register<TClassDirParameter>(manager);
  Register<TCapDirParameter>(manager);
}

}  // namespace tav
