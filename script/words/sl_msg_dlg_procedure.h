#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// text type buttons: shows text in a modal message box and pushes the letter of the button
// chosen. Each letter of buttons adds a button ("A" Abort, "C" Cancel, "I" Ignore, "N" No,
// "O" OK, "R" Retry, "Y" Yes, any case), the first of them the default, which answers where no
// one can ('C' 'NY' asks with No as the default); the first letter of type chooses the kind
// ("C" confirmation, "E" error, "I" information, "W" warning). Any other letter, or an answer
// without one of these buttons, is a script error, and no box is shown for a bad letter.
class TSLMsgDlgProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
