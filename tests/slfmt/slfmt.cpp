/*
 * Turns a script text file into a value and the value back into script text. RunSlfmt checks the
 * arguments, reads the value, encodes it in memory or through a temporary enciphered file, breaks
 * the value's cycles and only then writes to out. A failed read or encoding therefore leaves out
 * untouched.
 */
#include "tests/slfmt/slfmt.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "runtime/exception.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_crypt_file.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"
#include "tests/slfmt/break_cycles.h"

namespace tav::test {

namespace {
TRef<TSLObject> ReadScriptFile(const std::string& path) {
  const auto file = MakeRef<TSLCryptFile>();
  file->SetFileName(path);
  file->SetStorageName(path);
  file->Open(saRead);
  file->BeginReadingText();
  TSLLookaheadStream stream(file.Get());
  return CreateScriptTextDecoder()->Decode(stream, false);
}

std::string PlainText(const TSLObject* value) {
  const auto stream = MakeRef<TSLStringStream>();
  MakeRef<TSLStreamEncoder>()->Encode(*stream, value);
  return stream->Data();
}

// The enciphered file as it is written, through a file of its own.
std::string EncipheredText(const TSLObject* value) {
  // mkstemp replaces the six X in place, so path holds the real name afterwards.
  std::string path = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + std::string("/slfmt-XXXXXX");
  const int handle = mkstemp(path.data());
  if (handle < 0) throw Exception("slfmt: no temporary file");
  // Only the name is kept, as TSLCryptFile opens the file again by itself.
  close(handle);
  try {
    const auto file = MakeRef<TSLCryptFile>();
    file->SetFileName(path);
    file->Rewrite();
    file->BeginWritingText(sfEASCII);
    MakeRef<TSLStreamEncoder>()->Encode(*file, value);
    file->SetCipherOn(false);
    file->Close();
  } catch (...) {
    unlink(path.c_str());
    throw;
  }
  std::ifstream written(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  unlink(path.c_str());
  return text;
}
}  // namespace

int RunSlfmt(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // The flag counts only beside a file name: a lone "-e" gives false here and is read as FILE.
  const bool encipher = arguments.size() == 2 && arguments[0] == "-e";
  if (arguments.size() != 1 + (encipher ? 1 : 0)) {
    err << "usage: slfmt [-e] FILE\n";
    return 2;
  }
  try {
    const TRef<TSLObject> value = ReadScriptFile(arguments.back());
    std::string text;
    try {
      text = encipher ? EncipheredText(value.Get()) : PlainText(value.Get());
    } catch (...) {
      // The cycles are broken on the failing path too, before the exception reaches the outer
      // handler.
      BreakCycles(value.Get());
      throw;
    }
    BreakCycles(value.Get());
    out << text;
    return 0;
  } catch (const Exception& error) {
    err << error.Message() << '\n';
    return 1;
  }
}

}  // namespace tav::test
