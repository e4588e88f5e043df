/*
 * Lets scripts build up a block write and send it to a drive. Target and data collect in one
 * writer until Execute starts the transfer through Await; WriteBlock runs the whole sequence in
 * one call. The end of a transfer comes back through OnDone to Completed. Hexadecimal text becomes
 * bytes before the writer is touched.
 */
#include "scripting/vesk/vesk_block_writer.h"

#include <array>
#include <cstdint>
#include <string>

#include "device/vesk/basic_vesk_service.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/vesk/hex_bin.h"

namespace tav {

namespace {

using TObject = TVeskBlockWriter;

// PutHexData and PutData share one method, as both take hexadecimal pairs.
constexpr std::array<TScriptMethod<TObject>, 10> kMethods = {{
    {"GetResult", &TObject::GetResult},
    {"WriteBlock", &TObject::WriteBlock},
    {"Clear", &TObject::Clear},
    {"Put", &TObject::Put},
    {"PutData", &TObject::PutData},
    {"Execute", &TObject::Execute},
    {"PutBinData", &TObject::PutBinData},
    {"PutHexData", &TObject::PutData},
    {"GetSize", &TObject::GetSize},
    {"PutEnc", &TObject::PutEnc},
}};

}  // namespace

TVeskBlockWriter::TVeskBlockWriter(const TScriptSystemSource& system,
                                   TContextInterfaceImplementation& context)
    : TVeskServiceObject(system, context, "BlockWriter") {
  writer_->OnDone = [this](TBlockWriter&) { Completed(); };
}

std::span<const TScriptMethod<TObject>> TVeskBlockWriter::Methods() { return kMethods; }

TBlockWriter& TVeskBlockWriter::Writer() const {
  Connection();  // raises once the connection has gone, and the writer with it
  return *writer_;
}

void TVeskBlockWriter::GetResult(TContextInterfaceImplementation& context) {
  context.PushInteger(Writer().Result());
}

void TVeskBlockWriter::WriteBlock(TContextInterfaceImplementation& context) {
  // Arguments come off in reverse: flash flag, text, address. All are read and converted before
  // Await, so bad text leaves the writer as it was.
  const bool flash = context.PopBoolean();
  const std::string bytes = HexToBin(context.PopString());
  const uint32_t address = PopAddress(context, "WriteBlock");
  TBlockWriter& writer = Writer();
  Await(context, writer.IsBusy(), [&] {
    writer.Clear();
    writer.Put(Connection(), address, flash);
    writer.PutString(bytes);
    writer.Execute();
  });
}

void TVeskBlockWriter::Clear(TContextInterfaceImplementation&) { Writer().Clear(); }

void TVeskBlockWriter::Put(TContextInterfaceImplementation& context) {
  const bool flash = context.PopBoolean();
  const uint32_t address = PopAddress(context, "Put");
  Writer().Put(Connection(), address, flash);
}

void TVeskBlockWriter::PutData(TContextInterfaceImplementation& context) {
  // Converted on a line of its own, ahead of Writer(), so text errors are raised before the
  // connection is checked.
  const std::string bytes = HexToBin(context.PopString());
  Writer().PutString(bytes);
}

void TVeskBlockWriter::Execute(TContextInterfaceImplementation& context) {
  TBlockWriter& writer = Writer();
  Await(context, writer.IsBusy(), [&writer] { writer.Execute(); });
}

void TVeskBlockWriter::PutBinData(TContextInterfaceImplementation& context) {
  // Writer() is evaluated before the argument, so a lost connection raises with the string still
  // on the stack.
  Writer().PutString(context.PopString());
}

void TVeskBlockWriter::GetSize(TContextInterfaceImplementation& context) {
  context.PushInteger(Writer().Total());
}

// Takes no flash flag, unlike Put; the data then follows through PutData or PutBinData as it does
// there.
void TVeskBlockWriter::PutEnc(TContextInterfaceImplementation& context) {
  const uint32_t address = PopAddress(context, "PutEnc");
  Writer().PutEnc(Connection(), address);
}

}  // namespace tav
