#pragma once

#include <cstdint>
#include <span>

#include "runtime/objects/ref_obj.h"
#include "scripting/native/script_class_of.h"

namespace tav {

class TSLCharFile;

// The native object of "LogFile": a text file written and read byte by byte, with a delimiter
// (0 until set) and a line-end byte (LF until set). Written lines end with CR LF while the
// line end is LF, else with the line-end byte; lines read drop a CR before an LF.
class TLogFileScriptObject {
 public:
  explicit TLogFileScriptObject(const TScriptSystemSource& system);
  ~TLogFileScriptObject();
  TLogFileScriptObject(const TLogFileScriptObject&) = delete;
  TLogFileScriptObject& operator=(const TLogFileScriptObject&) = delete;

  static std::span<const TScriptMethod<TLogFileScriptObject>> Methods();

  // File name, mode: 0 reads, 1 writes the file anew, 2 reads and writes from its end.
  void Open(TContextInterfaceImplementation& context);
  void Close(TContextInterfaceImplementation& context);
  void WriteString(TContextInterfaceImplementation& context);
  void WriteReal(TContextInterfaceImplementation& context);
  void WriteInt(TContextInterfaceImplementation& context);
  void WriteLine(TContextInterfaceImplementation& context);
  void WriteDelimiter(TContextInterfaceImplementation& context);
  void SetDelimiter(TContextInterfaceImplementation& context);
  void GetDelimiter(TContextInterfaceImplementation& context);
  void ReadLine(TContextInterfaceImplementation& context);
  void Eof(TContextInterfaceImplementation& context);
  void SetLineEnd(TContextInterfaceImplementation& context);
  void GetLineEnd(TContextInterfaceImplementation& context);
  void ReadChars(TContextInterfaceImplementation& context);  // up to a count of bytes

 private:
  // Whether the file is read to its end; the stream itself knows that only after a read.
  bool AtEnd() const;
  // Raises the stream's error when nothing is left to read.
  void RequireMore() const;
  // The first byte of the popped text; "LogFile.<method>: empty text" for none.
  static char PopByte(TContextInterfaceImplementation& context, const char* method);

  TRef<TSLCharFile> file_;
  char delimiter_ = 0;
  char line_end_ = '\n';
};

using TLogFileScriptClass = TScriptClassOf<TLogFileScriptObject>;

}  // namespace tav
