#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// The root of a configuration file (".tvk"): a dictionary whose "Info" dictionary gives the
// format's "Version" as a number. Anything else, an empty file or one that is no script text
// among it, raises "<file> is not a configuration file: <why>" in one line.
TRef<TSLDictionary> ReadConfigurationFile(const std::string& file);

}  // namespace tav
