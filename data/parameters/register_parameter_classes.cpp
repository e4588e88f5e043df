#include "data/parameters/register_parameter_classes.h"

#include "data/parameters/parameter_manager.h"
#include "data/parameters/types/bool_parameter.h"
#include "data/parameters/types/cap_dir_parameter.h"
#include "data/parameters/types/class_dir_parameter.h"
#include "data/parameters/types/directory_parameter.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/string_parameter.h"

namespace tav {

namespace {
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
  Register<TDirectoryParameter>(manager);
  Register<TBoolParameter>(manager);
  Register<TStringParameter>(manager);
  Register<TClassDirParameter>(manager);
  Register<TCapDirParameter>(manager);
}

}  // namespace tav
