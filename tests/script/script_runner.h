#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_interpreter.h"

namespace tav::test {

// A context as a new script gets one: the built-in words in System, the script classes in
// Create (an empty dictionary unless given) and an empty Global on its dictionary stack, run by
// an interpreter of its own.
class TScriptRunner {
 public:
  explicit TScriptRunner(TSLDictionary* script_classes = nullptr);

  TSLContextImplementation& Context() { return *context_; }
  TSLInterpreter& Interpreter() { return *interpreter_; }
  TSLDictionary& System() { return *system_; }
  TSLDictionary& Global() { return *global_; }

  // Binds name in Global to the value the text stands for.
  void Define(const std::string& name, const std::string& text);
  // Starts the block the text stands for, decoded with positions in a file "test.sct".
  TRef<TSLBlock> Start(const std::string& block_text);
  // Runs the started script in slices until it ends, waits or halts at a breakpoint; an error
  // that ends the run is given as "error: " and its message.
  std::string RunToEnd();
  // Starts and runs the text; the operand stack as script text, bottom first, or the error.
  std::string Run(const std::string& block_text);
  // The operand stack as script text, bottom first, with single blanks.
  std::string Operands() const;

 private:
  TRef<TSLDictionary> system_;
  TRef<TSLDictionary> global_;
  TRef<TSLContextImplementation> context_;
  TRef<TSLInterpreter> interpreter_;
};

}  // namespace tav::test
