#pragma once

#include <string>
#include <typeinfo>

namespace tav {

// The unqualified name of a class, as messages that name an object's class show it ("TSLStack").
std::string ClassNameOf(const std::type_info& type);

}  // namespace tav
