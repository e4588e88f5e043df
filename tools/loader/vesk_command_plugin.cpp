/*
 * Carries out one device command per data record: PutData keeps a pointer to the caller's record,
 * PutCommand picks the pattern that fills the actor, and Execute starts the exchange. The answer
 * arrives through the actor's OnDone in Done, which writes the result and any data read into the
 * same record. record_ links the two halves and is null between commands.
 */
#include "tools/loader/vesk_command_plugin.h"

#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/memory/set_string_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"

namespace tav {

namespace {
constexpr uint8_t kStartProgramCode = 0x20;
constexpr uint8_t kStopProgramCode = 0x21;
constexpr uint8_t kEraseFlashCode = 0x23;
constexpr uint8_t kGetWordCode = 0x10;
constexpr uint8_t kSetRamWordCode = 0x11;
constexpr uint8_t kSetFlashWordCode = 0x12;
constexpr uint8_t kGetStringCode = 0x34;
constexpr uint8_t kSetStringCode = 0x35;
}  // namespace

TVeskCommandPlugin::TVeskCommandPlugin(const TVeskConnection& connection)
    : connection_(connection) {
  actor_->OnDone = [this](TVeskActor&) { Done(); };
}

void TVeskCommandPlugin::PutData(uint32_t address, void* data, uint32_t length, bool last) {
  TLoaderPlugin::PutData(address, data, length, last);
  // The record is not copied, so it must stay alive and in place until Done has written the answer
  // into it.
  record_ = static_cast<TVeskCommandRecord*>(data);
  actor_->Clear();
  if (!PutCommand(*record_)) {
    Fail("unknown command");
    // Nothing was executed, so Done will not follow; this path has to drop the record and call
    // Callback itself.
    record_ = nullptr;
    Callback();
    return;
  }
  // Busy is set before Execute so that a completion arriving during that call is not overwritten
  // afterwards.
  SetBusy(true);
  actor_->Execute();
}

void TVeskCommandPlugin::Close(bool abort) {
  TLoaderPlugin::Close(abort);
  Callback();
}

bool TVeskCommandPlugin::PutCommand(const TVeskCommandRecord& record) {
  const TVeskPatternSet& patterns = connection_.Patterns();
  TVeskActor& actor = *actor_;
  switch (record.command_type) {
    case vcStopProgram:
      patterns.Get<TSimplePattern>(kStopProgramCode).Put(actor);
      return true;
    case vcStartProgram:
      patterns.Get<TSimplePattern>(kStartProgramCode).Put(actor);
      return true;
    case vcEraseFlash:
      patterns.Get<TAddrActionPattern>(kEraseFlashCode).Put(actor, record.address);
      return true;
    case vcGetWord:
      patterns.Get<TGetWordPattern>(kGetWordCode).Put(actor, record.address);
      return true;
    case vcSetRamWord:
      patterns.Get<TSetWordPattern>(kSetRamWordCode).Put(actor, record.address, record.data);
      return true;
    case vcSetFlashWord:
      patterns.Get<TSetWordPattern>(kSetFlashWordCode).Put(actor, record.address, record.data);
      return true;
    case vcGetString:
      patterns.Get<TGetStringPattern>(kGetStringCode).Put(actor, record.address, record.text_length);
      return true;
    case vcSetString:
      patterns.Get<TSetStringPattern>(kSetStringCode)
          .Put(actor, record.address, record.text_length, record.text);
      return true;
    default:
      return false;
  }
}

void TVeskCommandPlugin::Done() {
  TVeskActor& actor = *actor_;
  record_->result = actor.GetResult();
  // Reading back must use the same code and pattern type as the request in PutCommand. On a
  // nonzero result, data and text stay as they were.
  if (record_->result == 0 && record_->command_type == vcGetWord) {
    record_->data = connection_.Patterns().Get<TGetWordPattern>(kGetWordCode).GetValue(actor);
  } else if (record_->result == 0 && record_->command_type == vcGetString) {
    record_->text =
        connection_.Patterns().Get<TGetStringPattern>(kGetStringCode).GetString(actor);
  }
  // Cleared before Callback, which may lead straight to the next PutData; clearing later would
  // drop the new record.
  record_ = nullptr;
  SetBusy(false);
  SetOpen(false);
  Callback();
}

}  // namespace tav
