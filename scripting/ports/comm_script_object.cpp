/*
 * Gives scripts a serial port and a list of byte buffers addressed by index. A waiting method is
 * entered twice: the first entry pops the arguments, notes the target buffer and arms the driver
 * inside a TScriptWait; the driver's callback or the time-out ends the wait, and the second entry,
 * told apart by its call state, moves the received bytes into the buffer. The target is kept as a
 * pointer meanwhile, which holds because each buffer has its own allocation and no method here
 * removes one.
 */
#include "scripting/ports/comm_script_object.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "comm/serial/comm_port_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/values/script_limits.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TCommScriptObject;

// The order is the method index that scripts call by, so an entry must keep its place, and the
// array size must equal the number of entries.
constexpr std::array<TScriptMethod<TObject>, 16> kMethods = {{
    {"Open", &TObject::Open},
    {"Close", &TObject::Close},
    {"CreateBuffer", &TObject::CreateBuffer},
    {"SetBuffer", &TObject::SetBuffer},
    {"GetBuffer", &TObject::GetBuffer},
    {"ClearBuffer", &TObject::ClearBuffer},
    {"AddToBuffer", &TObject::AddToBuffer},
    {"CopyBuffer", &TObject::CopyBuffer},
    {"ResizeBuffer", &TObject::ResizeBuffer},
    {"BufferCount", &TObject::BufferCount},
    {"SendBuffer", &TObject::SendBuffer},
    {"SendString", &TObject::SendString},
    {"WaitForChar", &TObject::WaitForChar},
    {"WaitForCount", &TObject::WaitForCount},
    {"WaitForCharSet", &TObject::WaitForCharSet},
    {"GetExpired", &TObject::GetExpired},
}};

// Without a maximum: a receive until the end character stores at most this many bytes.
constexpr int32_t kNoMaximum = 0x7FFFFFFF;

// Used while the driver is being initialized, so without a manager the creation fails and no
// object is made.
TCommPortManager& RequirePortManager() {
  if (!CommPortManager) throw Exception("Comm: no serial port manager");
  return *CommPortManager;
}

}  // namespace

TCommScriptObject::TCommScriptObject(const TScriptSystemSource&)
    : driver_(RequirePortManager().CreateCommDriver()) {
  // Only signals the end of the wait; the bytes are fetched in EndReceive, when the script's
  // method runs again.
  driver_->OnReceiveDone = [this](TCommDriver&) { wait_.Complete(); };
}

TCommScriptObject::~TCommScriptObject() = default;

std::span<const TScriptMethod<TObject>> TCommScriptObject::Methods() { return kMethods; }

// The reference stays valid when buffers_ grows, as only the pointers move then.
TStrBuf& TCommScriptObject::Buffer(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= buffers_.size())
    throw Exception(Format("List index out of bounds (%d)", index));
  return *buffers_[static_cast<size_t>(index)];
}

TStrBuf& TCommScriptObject::PopBuffer(TContextInterfaceImplementation& context) {
  return Buffer(PopInt32(context));
}

// A negative index such as -1 means that the script wants no bytes stored; any other index must
// name an existing buffer.
TStrBuf* TCommScriptObject::PopReceiveBuffer(TContextInterfaceImplementation& context) {
  const int32_t index = PopInt32(context);
  return index < 0 ? nullptr : &Buffer(index);
}

// The bound is the script's string limit or the int32_t maximum, whichever is smaller, so the
// final cast loses nothing: 2147483648 raises under any string limit.
int32_t TCommScriptObject::CheckedSize(int64_t value, const char* method, const char* what) {
  if (value < 0 || value > std::min<int64_t>(ScriptLimits().string_length,
                                             std::numeric_limits<int32_t>::max())) {
    throw Exception(Format("Comm.%s: %s %lld out of range", method, what,
                           static_cast<long long>(value)));
  }
  return static_cast<int32_t>(value);
}

// Baud rate and name reach the driver before it opens. An open port raises before anything is
// popped or changed.
void TCommScriptObject::Open(TContextInterfaceImplementation& context) {
  if (driver_->IsOpen()) throw Exception("port is already open");
  const int32_t baud_rate = PopInt32(context);
  const std::string port_name = context.PopString();
  driver_->SetBaudRate(baud_rate);
  driver_->SetPortName(port_name);
  driver_->Open();
}

// Closing a port that is not open does nothing, while opening an open one raises.
void TCommScriptObject::Close(TContextInterfaceImplementation&) {
  if (driver_->IsOpen()) driver_->Close();
}

// The pushed index is the buffer's handle for the other methods: 0 for the first buffer, 1 for the
// second.
void TCommScriptObject::CreateBuffer(TContextInterfaceImplementation& context) {
  const int32_t capacity = CheckedSize(context.PopInteger(), "CreateBuffer", "capacity");
  buffers_.push_back(std::make_unique<TStrBuf>(capacity));
  context.PushInteger(static_cast<int64_t>(buffers_.size()) - 1);
}

void TCommScriptObject::SetBuffer(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  TStrBuf& buffer = PopBuffer(context);
  buffer.Clear();
  buffer.Add(text);
}

void TCommScriptObject::GetBuffer(TContextInterfaceImplementation& context) {
  context.PushString(PopBuffer(context).Text());
}

void TCommScriptObject::ClearBuffer(TContextInterfaceImplementation& context) {
  PopBuffer(context).Clear();
}

// The text lies above the index on the stack, so it needs its own statement: in a single
// expression PopBuffer would run first and take the text for the index.
void TCommScriptObject::AddToBuffer(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  PopBuffer(context).Add(text);
}

// The script passes buffer, start, count, and they are popped from the end.
void TCommScriptObject::CopyBuffer(TContextInterfaceImplementation& context) {
  const int32_t count = CheckedSize(context.PopInteger(), "CopyBuffer", "count");
  const int32_t start = CheckedSize(context.PopInteger(), "CopyBuffer", "start");
  context.PushString(PopBuffer(context).Copy(start, count));
}

void TCommScriptObject::ResizeBuffer(TContextInterfaceImplementation& context) {
  const int32_t capacity = CheckedSize(context.PopInteger(), "ResizeBuffer", "capacity");
  PopBuffer(context).Resize(capacity);
}

void TCommScriptObject::BufferCount(TContextInterfaceImplementation& context) {
  context.PushInteger(PopBuffer(context).Count());
}

void TCommScriptObject::SendBuffer(TContextInterfaceImplementation& context) {
  driver_->Send(PopBuffer(context).Text());
}

void TCommScriptObject::SendString(TContextInterfaceImplementation& context) {
  driver_->Send(context.PopString());
}

// The arguments are on the stack at the first entry only, so the re-entry must branch off before
// any pop. Only the first byte of the end text counts: "\r\n" waits for "\r".
void TCommScriptObject::WaitForChar(TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) return EndReceive(context);
  const std::string end = context.PopString();
  const uint32_t timeout = TScriptWait::TimeOutOf(context.PopInteger());
  TStrBuf* buffer = PopReceiveBuffer(context);
  if (end.empty()) throw Exception("Comm.WaitForChar: empty end character");
  const auto end_char = static_cast<uint8_t>(end[0]);
  BeginReceive(context, buffer, timeout, [this, buffer, end_char] {
    if (buffer) {
      // The buffer's capacity caps the receive, so it cannot bring more than the buffer takes.
      driver_->WaitForChar(end_char, buffer->Capacity());
    } else {
      driver_->WaitForChar(end_char, kNoMaximum, false);
    }
  });
}

// The count is cut to the buffer's capacity: 100 bytes asked for with a capacity of 64 arm the
// driver for 64.
void TCommScriptObject::WaitForCount(TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) return EndReceive(context);
  const int32_t count = CheckedSize(context.PopInteger(), "WaitForCount", "count");
  const uint32_t timeout = TScriptWait::TimeOutOf(context.PopInteger());
  TStrBuf* buffer = PopReceiveBuffer(context);
  BeginReceive(context, buffer, timeout, [this, buffer, count] {
    // Without a buffer the bytes are counted and not kept.
    driver_->WaitForCount(buffer ? std::min(count, buffer->Capacity()) : count, buffer != nullptr);
  });
}

void TCommScriptObject::BeginReceive(TContextInterfaceImplementation& context, TStrBuf* buffer,
                                     uint32_t timeout_ms, const std::function<void()>& arm) {
  // Must be set before Begin: if the receive completes while being armed, Begin continues the
  // script at once, and EndReceive needs the target then.
  receiving_ = buffer;
  wait_.Begin(context, 1, timeout_ms, arm);
}

void TCommScriptObject::EndReceive(TContextInterfaceImplementation& context) {
  // Back to 0, so that the next call of the method counts as a first entry and pops its arguments.
  context.SetCallState(0);
  // A receive that ended meanwhile holds all it took; a cancelled one what came before.
  const std::string received = wait_.Finish() ? driver_->Received() : driver_->CancelReceive();
  // The target is cleared as it is read, so it serves one receive only; it is null when the script
  // gave no buffer. After a time-out the bytes that did arrive are stored too.
  if (TStrBuf* target = std::exchange(receiving_, nullptr)) target->SetReceived(received);
}

void TCommScriptObject::WaitForCharSet(TContextInterfaceImplementation&) {
  throw Exception("not yet implemented");
}

// False before the first wait and after a completed one, true after a time-out until the next wait
// begins.
void TCommScriptObject::GetExpired(TContextInterfaceImplementation& context) {
  context.PushBoolean(wait_.Expired());
}

}  // namespace tav
