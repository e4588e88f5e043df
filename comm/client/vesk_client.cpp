/*
 * Maps pattern ids to pattern classes and converts between an actor's current record and one line
 * of a request or reply. Both directions begin by copying the record's header, whose PatternID
 * selects the pattern that encodes or decodes the telegram, so a pattern must be registered before
 * its records are sent. The free actors form a stack that AllocActor pops and ReleaseActor pushes.
 */
#include "comm/client/vesk_client.h"

#include <algorithm>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/client/vesk_actor_implementation.h"
#include "comm/client/vesk_connection.h"
#include "comm/patterns/vesk_pattern.h"
#include "comm/ports/port_driver.h"
#include "comm/server/vesk_result.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
const char kClientClassName[] = "TVeskClient";
// Pattern ids run from 1: id 0 ends a request, and id FF is the connection's own requests.
constexpr size_t kMaxPatterns = 254;
constexpr size_t kMaxTelegram = 255;
}  // namespace

TVeskClient* VeskClient = nullptr;

TVeskClient::TVeskClient() = default;
TVeskClient::~TVeskClient() = default;

void TVeskClient::RegisterVeskPattern(TVeskPatternClass& pattern_class) {
  if (patterns_.size() >= kMaxPatterns) {
    throw Exception(Format("%s.RegisterVeskPattern: pattern list is full", kClientClassName));
  }
  if (std::find(patterns_.begin(), patterns_.end(), &pattern_class) != patterns_.end()) {
    throw Exception(Format("%s.RegisterVeskPattern: %s is already registerd", kClientClassName,
                           pattern_class.ClassName()));
  }
  patterns_.push_back(&pattern_class);
  // The size after the append is the id: the first class gets 1 and is found again at index 0.
  pattern_class.SetPatternID(static_cast<uint8_t>(patterns_.size()));
}

TVeskPatternClass& TVeskClient::GetVeskPattern(uint8_t id) const {
  if (id == 0 || id > patterns_.size()) {
    throw Exception(Format("%s.GetVeskPattern: no pattern with id %d", kClientClassName, id));
  }
  return *patterns_[id - 1];
}

std::unique_ptr<TVeskActor> TVeskClient::AllocActor() {
  if (actor_pool_.empty()) return std::make_unique<TVeskActorImplementation>(*this);
  std::unique_ptr<TVeskActor> actor = std::move(actor_pool_.back());
  actor_pool_.pop_back();
  return actor;
}

void TVeskClient::ReleaseActor(std::unique_ptr<TVeskActor>&& actor) {
  auto* implementation = dynamic_cast<TVeskActorImplementation*>(actor.get());
  if (!implementation) throw Exception("wrong actor class type");
  // Clear comes while the caller's pointer still owns the actor, so an exception for a busy actor
  // leaves it with the caller.
  implementation->Clear();
  actor.release();
  actor_pool_.emplace_back(implementation);
}

void TVeskClient::PutRequestData(TVeskActor& actor, TMessageWriter& writer) const {
  TVeskRecordHeader header;
  actor.GetData(sizeof header, &header);
  std::string telegram(1, static_cast<char>(header.CommandCode));
  // The command code already fills the first byte. Encoding before the writer is touched means
  // that a pattern that throws leaves no half-written line.
  GetVeskPattern(header.PatternID).EncodeRequest(actor, telegram, kMaxTelegram);
  writer.PutHexCommand(header.PatternID);
  writer.PutHexParameter(header.Service->GetDeviceHandle());
  writer.PutHexBytes(telegram);
}

void TVeskClient::GetResponseData(TMessageReader& reader, TVeskActor& actor) const {
  TVeskRecordHeader header;
  actor.GetData(sizeof header, &header);
  const std::string id = reader.GetCommand();
  if (id.empty() || TMessageReader::HexValue(id) != header.PatternID) {
    throw Exception("TServicePattern.GetResponseData: wrong pattern id");
  }
  const uint32_t result = reader.GetHexParameter();
  // Checked before narrowing: hex 100 cast to a byte would be 0, a success.
  if (result > UINT8_MAX) {
    throw Exception(Format("TServicePattern.GetResponseData: result %X is out of range", result));
  }
  if (IsPortFailure(static_cast<uint8_t>(result))) header.Service->SetLineGone(true);
  // An error is stored in the header copy, which is written back whole; no telegram is decoded
  // then.
  if (result >= kFirstErrorResult) {
    header.Result = static_cast<uint8_t>(result);
    actor.SetData(sizeof header, &header);
    return;
  }
  GetVeskPattern(header.PatternID).DecodeResponse(reader.GetHexBytes(), actor);
}

}  // namespace tav
