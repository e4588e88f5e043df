/*
 * Gives scripts a log file object by binding method names to members that work on one character
 * file. Each method pops its arguments from the script context and pushes its result there, so the
 * order of the pops is part of the interface. Open comes first, then the writes and reads. The
 * delimiter and line-end bytes belong to the object, not to the file, and last through Close and a
 * new Open.
 */
#include "scripting/logs/log_file_script_object.h"

#include <array>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/native/context_interface_implementation.h"
#include "script/values/sl_char_file.h"

namespace tav {

namespace {

using TObject = TLogFileScriptObject;

// The names scripts call, each with its member. The array's size is written out and must grow with
// the list, as an entry too many does not compile.
constexpr std::array<TScriptMethod<TObject>, 14> kMethods = {{
    {"Open", &TObject::Open},
    {"Close", &TObject::Close},
    {"WriteString", &TObject::WriteString},
    {"WriteReal", &TObject::WriteReal},
    {"WriteInt", &TObject::WriteInt},
    {"WriteLine", &TObject::WriteLine},
    {"WriteDelimiter", &TObject::WriteDelimiter},
    {"SetDelimiter", &TObject::SetDelimiter},
    {"GetDelimiter", &TObject::GetDelimiter},
    {"ReadLine", &TObject::ReadLine},
    {"Eof", &TObject::Eof},
    {"SetLineEnd", &TObject::SetLineEnd},
    {"GetLineEnd", &TObject::GetLineEnd},
    {"ReadChars", &TObject::ReadChars},
}};

enum TOpenMode : int64_t { omRead = 0, omCreate = 1, omAppend = 2 };

}  // namespace

TLogFileScriptObject::TLogFileScriptObject(const TScriptSystemSource&)
    : file_(MakeRef<TSLCharFile>()) {}

TLogFileScriptObject::~TLogFileScriptObject() = default;

std::span<const TScriptMethod<TObject>> TLogFileScriptObject::Methods() { return kMethods; }

// The mode is popped first because it is the last argument. The file name is already set when a
// wrong mode raises.
void TLogFileScriptObject::Open(TContextInterfaceImplementation& context) {
  const int64_t mode = context.PopInteger();
  file_->SetFileName(context.PopString());
  switch (mode) {
    case omRead:
      file_->Open(saRead);
      break;
    case omCreate:
      file_->Rewrite();
      break;
    case omAppend:
      file_->Open(saReadWrite);
      // Moves to the end, so that writing continues after the old content instead of over it.
      file_->Seek(file_->GetSize());
      break;
    default:
      throw Exception(Format("TLogFileScriptObject.Open: wrong mode %lld", static_cast<long long>(mode)));
  }
}

void TLogFileScriptObject::Close(TContextInterfaceImplementation&) { file_->Close(); }

// The write methods add no separator of their own: WriteInt with 1 and then 2 leaves "12" unless
// WriteDelimiter is called between.
void TLogFileScriptObject::WriteString(TContextInterfaceImplementation& context) {
  file_->WriteString(context.PopString());
}

void TLogFileScriptObject::WriteReal(TContextInterfaceImplementation& context) {
  file_->WriteString(FloatToStr(context.PopReal()));
}

void TLogFileScriptObject::WriteInt(TContextInterfaceImplementation& context) {
  file_->WriteString(std::to_string(context.PopInteger()));
}

void TLogFileScriptObject::WriteLine(TContextInterfaceImplementation&) {
  file_->WriteString(line_end_ == '\n' ? "\r\n" : std::string(1, line_end_));
}

void TLogFileScriptObject::WriteDelimiter(TContextInterfaceImplementation&) {
  // Written as a byte, so the initial delimiter 0 puts a zero byte into the file.
  file_->Write(static_cast<uint8_t>(delimiter_));
}

void TLogFileScriptObject::SetDelimiter(TContextInterfaceImplementation& context) {
  delimiter_ = PopByte(context, "SetDelimiter");
}

void TLogFileScriptObject::GetDelimiter(TContextInterfaceImplementation& context) {
  // Always one byte long; a delimiter of 0 gives a text holding a zero byte, not an empty one.
  context.PushString(std::string(1, delimiter_));
}

void TLogFileScriptObject::ReadLine(TContextInterfaceImplementation& context) {
  RequireMore();
  TSLCharSet stops;
  // The cast matters where char is signed: byte 0xE9 must select 233, not a negative number.
  stops.set(static_cast<uint8_t>(line_end_));
  std::string line = file_->ReadUntil(stops);
  // An empty line has no last byte, hence the test before back(). One CR at most is removed, and
  // none with another line end, where it counts as content.
  if (line_end_ == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
  context.PushString(line);
}

void TLogFileScriptObject::Eof(TContextInterfaceImplementation& context) {
  context.PushBoolean(AtEnd());
}

void TLogFileScriptObject::SetLineEnd(TContextInterfaceImplementation& context) {
  line_end_ = PopByte(context, "SetLineEnd");
}

void TLogFileScriptObject::GetLineEnd(TContextInterfaceImplementation& context) {
  context.PushString(std::string(1, line_end_));
}

void TLogFileScriptObject::ReadChars(TContextInterfaceImplementation& context) {
  const int64_t count = context.PopInteger();
  // A count of 0 or less skips the check, so asking for nothing at the end of the file does not
  // raise here.
  if (count > 0) RequireMore();
  context.PushString(file_->ReadString(count));
}

bool TLogFileScriptObject::AtEnd() const {
  // The comparison catches what Eof() does not yet report: an empty file just opened has position
  // 0 and size 0 and so is at its end.
  return file_->Eof() || file_->GetPosition() >= file_->GetSize();
}

void TLogFileScriptObject::RequireMore() const {
  if (AtEnd()) throw Exception("Try to read past the end of the file");
}

char TLogFileScriptObject::PopByte(TContextInterfaceImplementation& context,
                                   const char* method) {
  const std::string text = context.PopString();
  if (text.empty()) throw Exception(Format("LogFile.%s: empty text", method));
  // Further bytes are ignored: SetLineEnd with CR LF sets CR alone.
  return text.front();
}

}  // namespace tav
