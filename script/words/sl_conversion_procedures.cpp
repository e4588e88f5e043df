/*
 * Replaces operands on the operand stack with their converted form: integers, reals, strings,
 * names and characters. Words that take several operand types register one handler per type for
 * the top operand, while the others read operands of a fixed type themselves. Handlers that parse
 * text convert it while the operand is still on the stack, then drop it and push the result, so a
 * failed conversion throws before the stack has changed.
 */
#include "script/words/sl_conversion_procedures.h"

#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "runtime/text/real_to_int.h"
#include "script/text/number_base.h"
#include "script/interpreter/raise_script_error.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
// Serves operands that already have the wanted type: the operand stays in place as its own result.
void Unchanged(TSLContext&) {}

void TruncateReal(TSLContext& context) {
  const int64_t value = TruncToInt64(OperandAs<TSLDouble>(context, 0).Value());
  DropOperands(context, 1);
  PushInteger(context, value);
}

void ReadInteger(TSLContext& context) {
  // Read before the drop, because dropping the entry can release the string object.
  const int64_t value = StrToInt64(OperandAs<TSLString>(context, 0).Value());
  DropOperands(context, 1);
  PushInteger(context, value);
}

void IntegerToReal(TSLContext& context) {
  // A double holds 53 significant bits, so larger integers may be rounded: 9007199254740993
  // becomes 9007199254740992.
  PushReal(context, static_cast<double>(PopInteger(context)));
}

void ReadReal(TSLContext& context) {
  const double value = StrToFloat(OperandAs<TSLString>(context, 0).Value());
  DropOperands(context, 1);
  PushReal(context, value);
}

void NumberText(TSLContext& context) {
  // Both number types are read through their common base TSLNumber, so one handler serves integers
  // and reals.
  std::string text = OperandAs<TSLNumber>(context, 0).GetAsString();
  DropOperands(context, 1);
  PushString(context, std::move(text));
}

void NameText(TSLContext& context) {
  std::string text = OperandAs<TSLIdent>(context, 0).Name();
  DropOperands(context, 1);
  PushString(context, std::move(text));
}

// Whether read accepts the string on top, which it replaces by the answer.
template <class TResult>
void CheckText(TSLContext& context, TResult (*read)(const std::string&)) {
  bool accepted = true;
  try {
    // The value read is thrown away; only whether the reader throws an Exception matters.
    read(OperandAs<TSLString>(context, 0).Value());
  } catch (const Exception&) {
    accepted = false;
  }
  // Runs for both outcomes, so one string is always exchanged for one boolean.
  DropOperands(context, 1);
  PushBoolean(context, accepted);
}
}  // namespace

void TSLCviProcedure::RegisterProcedures() {
  AddProcedure<TSLDouble>(0, TruncateReal);
  AddProcedure<TSLLongint>(0, Unchanged);
  AddProcedure<TSLString>(0, ReadInteger);
}

void TSLCvrProcedure::RegisterProcedures() {
  AddProcedure<TSLDouble>(0, Unchanged);
  AddProcedure<TSLLongint>(0, IntegerToReal);
  AddProcedure<TSLString>(0, ReadReal);
}

void TSLCvsProcedure::RegisterProcedures() {
  AddProcedure<TSLLongint>(0, NumberText);
  AddProcedure<TSLDouble>(0, NumberText);
  AddProcedure<TSLIdent>(0, NameText);
}

void TSLCvnProcedure::Execute(TSLContext& context) {
  PushObject(context, MakeRef<TSLIdent>(PopString(context), false).Get());
}

void TSLCvrsProcedure::Execute(TSLContext& context) {
  // The base lies on top of the value. Only its low 32 bits count, so 4294967306 acts as base 10.
  const auto base = static_cast<int32_t>(OperandAs<TSLLongint>(context, 0).Value());
  std::string text = IntToStrBaseX(base, OperandAs<TSLLongint>(context, 1).Value());
  DropOperands(context, 2);
  PushString(context, std::move(text));
}

void TSLCvriProcedure::Execute(TSLContext& context) {
  const int64_t base = OperandAs<TSLLongint>(context, 0).Value();
  const int64_t value = StrBaseXToInt(OperandAs<TSLString>(context, 1).Value(), base);
  DropOperands(context, 2);
  PushInteger(context, value);
}

void TSLCvrlsProcedure::Execute(TSLContext& context) {
  // Must use the same alphabet as TSLCvrliProcedure, or the digits written here would not read
  // back as the same integer.
  PushString(context, IntToStrChArr(kBase35Alphabet, PopInteger(context)));
}

void TSLCvrliProcedure::Execute(TSLContext& context) {
  const int64_t value = StrChArrToInt(OperandAs<TSLString>(context, 0).Value(), kBase35Alphabet);
  DropOperands(context, 1);
  PushInteger(context, value);
}

// Passes the reader that ReadInteger uses, so the answer agrees with what the conversion accepts.
void TSLChkiProcedure::Execute(TSLContext& context) { CheckText(context, StrToInt64); }

void TSLChkrProcedure::Execute(TSLContext& context) { CheckText(context, StrToFloat); }

void TSLChrProcedure::Execute(TSLContext& context) {
  // The mask keeps the code within one byte: 321 gives 65, the letter A, and -1 gives 255.
  PushString(context, std::string(1, static_cast<char>(PopInteger(context) & 0xFF)));
}

void TSLOrdProcedure::Execute(TSLContext& context) {
  const std::string text = PopString(context);
  // Counts bytes, so an empty string and a character encoded in several bytes both fail. The
  // string is already popped when the error is raised.
  if (text.size() != 1) {
    RaiseScriptError(context, "operand must be of type char (string with length 1)");
    return;
  }
  // The unsigned cast keeps codes above 127 positive where char is signed: byte 0xE9 gives 233,
  // not -23.
  PushInteger(context, static_cast<uint8_t>(text[0]));
}

}  // namespace tav
