#pragma once

#include "runtime/objects/ref_obj.h"
#include "script/text/sl_stream_decoder.h"

namespace tav {

// The decoder of the program's script text: the scanners white space, number, string, name,
// composite, boolean, reference and comment in this order, and the composite classes "A"
// array, "B" block, "P" procedure, "D" dictionary, "S" stack and "R" record.
TRef<TSLStreamDecoder> CreateScriptTextDecoder();

}  // namespace tav
