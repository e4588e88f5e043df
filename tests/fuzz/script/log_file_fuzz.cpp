// Fuzz target: "LogFile" reads over a file of the input's bytes. The first byte is the line-end
// byte, the second chooses between "ReadLine" and "ReadChars" bit by bit, the rest is the file.
// The reads end at the file's end, no line read holds the line-end byte, and a read past the end
// is refused with a program exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/exception.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/logs/log_file_script_object.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  static const std::string path = "/tmp/log_file_fuzz_" + std::to_string(getpid());
  fuzz::FuzzInput input(data, size);
  const char line_end = static_cast<char>(input.Byte());
  const uint8_t choices = input.Byte();
  const std::string file = input.Bytes(size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  const auto context = MakeRef<TSLContextImplementation>();
  TContextInterfaceImplementation& script = context->ContextInterface();
  TLogFileScriptObject log_file({});
  script.PushString(path);
  script.PushInteger(0);
  log_file.Open(script);
  script.PushString(std::string(1, line_end));
  log_file.SetLineEnd(script);
  for (size_t step = 0;; ++step) {
    if (step > file.size()) std::abort();  // every read takes a byte at least
    log_file.Eof(script);
    if (script.PopBoolean()) break;
    if (choices >> (step % 8) & 1) {
      script.PushInteger(static_cast<int64_t>(step % 5) + 1);
      log_file.ReadChars(script);
      script.PopString();
    } else {
      log_file.ReadLine(script);
      if (script.PopString().find(line_end) != std::string::npos) std::abort();
    }
  }
  try {
    log_file.ReadLine(script);
    std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
