#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/native/context_stack_interface.h"
#include "script/values/sl_object.h"

namespace tav::test {

// The value the text starts with, decoded by the program's decoder; storage_name stands for the
// file the text came from.
TRef<TSLObject> DecodeText(const std::string& text, bool with_debug_info = false,
                           const std::string& storage_name = "");
// The value as the encoder writes it.
std::string EncodeText(const TSLObject* value);
// The values of an operand stack as script text, bottom first, with single blanks.
std::string OperandsText(const TContextStackInterface& operands);
// The text decoded and written again, or the message of the error that either raised.
std::string Reformat(const std::string& text);

}  // namespace tav::test
