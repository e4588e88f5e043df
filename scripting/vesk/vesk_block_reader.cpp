/*
 * Gives scripts block reads of a drive's memory over the connection of the base class. Arguments
 * are popped last one first and checked, then Await starts the transfer, whose end comes back
 * through OnDone to Completed. The bytes stay in the reader, where GetData takes them from the
 * start and PopPiece from the cursor. Script methods reach the reader through Reader, which checks
 * the connection first.
 */
#include "scripting/vesk/vesk_block_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "device/vesk/basic_vesk_service.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_arguments.h"
#include "scripting/vesk/hex_bin.h"

namespace tav {

namespace {

// One table for both classes, differing in the name of the block read alone. The flash class
// inherits these methods, and pointers to base members convert to pointers to members of the
// derived class.
template <class TObject>
constexpr std::array<TScriptMethod<TObject>, 9> ReaderMethods(const char* read_name) {
  return {{
      {"GetData", &TObject::GetData},
      {"GetResult", &TObject::GetResult},
      {read_name, &TObject::ReadBlock},
      {"Reset", &TObject::Reset},
      {"GetBinData", &TObject::GetBinData},
      {"GetHexData", &TObject::GetHexData},
      {"GetSize", &TObject::GetSize},
      {"Setup", &TObject::Setup},
      {"Execute", &TObject::Execute},
  }};
}

constexpr auto kMethods = ReaderMethods<TVeskBlockReader>("ReadBlock");
constexpr auto kFlashMethods = ReaderMethods<TVeskFlashBlockReader>("ReadFlashBlock");

constexpr int64_t kMaxSize = std::numeric_limits<uint32_t>::max();  // bytes of one read

}  // namespace

TVeskBlockReader::TVeskBlockReader(const TScriptSystemSource& system,
                                   TContextInterfaceImplementation& context,
                                   std::string class_name, std::unique_ptr<TBlockReader> reader)
    : TVeskServiceObject(system, context, std::move(class_name)), reader_(std::move(reader)) {
  reader_->OnDone = [this](TBlockReader&) { Completed(); };
}

std::span<const TScriptMethod<TVeskBlockReader>> TVeskBlockReader::Methods() { return kMethods; }

std::span<const TScriptMethod<TVeskFlashBlockReader>> TVeskFlashBlockReader::Methods() {
  return kFlashMethods;
}

TBlockReader& TVeskBlockReader::Reader() const {
  Connection();  // raises once the connection has gone, and the reader with it
  return *reader_;
}

void TVeskBlockReader::GetData(TContextInterfaceImplementation& context) {
  TBlockReader& reader = Reader();
  std::string bytes;
  if (reader.Result() == 0) {
    // Rewinds first, so that pieces already taken by GetBinData or GetHexData are included again.
    reader.Reset();
    // ReadString counts in int32_t, so a size above 2147483647 is capped rather than turned
    // negative by the cast.
    bytes = reader.ReadString(static_cast<int32_t>(std::min<uint32_t>(
        reader.Size(), static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))));
  }
  // Integer division drops a last odd byte: 5 bytes give 2 values.
  const size_t count = bytes.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    // Bytes go through uint8_t so that none sign-extends: 0x34, 0x12 becomes 0x1234, pushed as
    // 4660.
    context.PushInteger(static_cast<uint8_t>(bytes[2 * i]) |
                        static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  }
  // The count goes on last, above the values it counts, for "carr" to build the array from.
  context.PushInteger(static_cast<int64_t>(count));
  context.ExecuteWord("carr");
}

void TVeskBlockReader::GetResult(TContextInterfaceImplementation& context) {
  context.PushInteger(Reader().Result());
}

void TVeskBlockReader::ReadBlock(TContextInterfaceImplementation& context) {
  // Halving the limit keeps the byte count in range: 2147483647 words make 4294967294 bytes, which
  // still fits uint32_t.
  const int64_t words = PopInRange(context, MethodName("ReadBlock").c_str(), 0, kMaxSize / 2);
  const uint32_t address = PopAddress(context, "ReadBlock");
  TBlockReader& reader = Reader();
  Await(context, reader.IsBusy(), [&] {
    // Cleared first, unlike in Setup, which puts its block without clearing what the reader holds.
    reader.Clear();
    reader.Put(Connection(), address, static_cast<uint32_t>(2 * words));
    reader.Execute();
  });
}

void TVeskBlockReader::Reset(TContextInterfaceImplementation&) { Reader().Reset(); }

std::string TVeskBlockReader::PopPiece(TContextInterfaceImplementation& context,
                                       const char* method) {
  const int64_t count =
      PopInRange(context, MethodName(method).c_str(), 0, std::numeric_limits<int32_t>::max());
  TBlockReader& reader = Reader();
  // No more bytes than the read brought can remain.
  return reader.ReadString(static_cast<int32_t>(std::min<int64_t>(count, reader.Size())));
}

void TVeskBlockReader::GetBinData(TContextInterfaceImplementation& context) {
  context.PushString(PopPiece(context, "GetBinData"));
}

void TVeskBlockReader::GetHexData(TContextInterfaceImplementation& context) {
  context.PushString(BinToHex(PopPiece(context, "GetHexData")));
}

void TVeskBlockReader::GetSize(TContextInterfaceImplementation& context) {
  context.PushInteger(Reader().Size());
}

void TVeskBlockReader::Setup(TContextInterfaceImplementation& context) {
  const int64_t size = PopInRange(context, MethodName("Setup").c_str(), 0, kMaxSize);
  const uint32_t address = PopAddress(context, "Setup");
  Reader().Put(Connection(), address, static_cast<uint32_t>(size));
}

void TVeskBlockReader::Execute(TContextInterfaceImplementation& context) {
  TBlockReader& reader = Reader();
  Await(context, reader.IsBusy(), [&reader] { reader.Execute(); });
}

}  // namespace tav
