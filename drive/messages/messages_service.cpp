/*
 * Turns the elements of the drive's message ring into a list of messages and keeps that list
 * across reads. DecodeArray walks the elements, DecodeMessage looks up the source by ID and builds
 * text and help from its enum records, and FindDuplicate keeps known messages out. Sources must
 * therefore be added before entries are decoded, or the entries are dropped. Save and load go
 * through the data interface, which carries the finished texts and not the raw ring elements.
 */
#include "drive/messages/messages_service.h"

#include <typeinfo>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/properties/help_texts.h"
#include "drive/messages/message_caption.h"
#include "drive/messages/messages_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
constexpr int32_t kImage = 58;
constexpr int32_t kDefaultPriority = 2;

const TRingServiceIdentity& Identity() {
  static const TRingServiceIdentity identity{rkMessages, "Messages Service Actor",
                                                "MessageService", kDefaultPriority, kImage};
  return identity;
}

// An element without "ExtArray" gives an empty list; placeholders in its caption then have no
// valid index and count as malformed.
std::vector<int64_t> ExtValues(const TSLDictionary& element) {
  std::vector<int64_t> values;
  if (!element.Exists("ExtArray")) return values;
  const auto& array = As<TSLArray>(element.GetObjWithName("ExtArray"));
  for (int32_t i = 0; i < array.GetCount(); ++i) values.push_back(array.GetInteger(i));
  return values;
}
}  // namespace

TMessageDataIntf::TMessageDataIntf(TMessagesService& service)
    : TRingDataIntf(service, "Messages", "Messages List", kImage), service_(service) {}

void TMessageDataIntf::Save(TSLDictionary& data) const { service_.SaveMessages(data); }
void TMessageDataIntf::Load(const TSLDictionary& data) { service_.LoadMessages(data); }

// The manager must exist before the service is made; otherwise the base gets no view factory.
TMessagesService::TMessagesService(TDevice& device, TSLNamedCollection& config)
    : TRingService(device, config, Identity(),
                   MessagesManager ? &MessagesManager->ViewFactory() : nullptr) {}

TMessagesService::~TMessagesService() = default;

std::string TMessagesService::MissingServiceText(TRingPeer) const {
  return "couldn't start messages service: a required service is missing";
}

const TMessageSource& TMessagesService::SourceAtIndex(int32_t index) const {
  return sources_.At(index, ClassNameOf(typeid(*this)));
}

// The reference points into the service's own list and ends with the next clear or load.
TMessage& TMessagesService::MsgAtIndex(int32_t index) const {
  if (index < 0 || index >= MsgCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".MsgAtIndex: Index out of bound.");
  }
  return *messages_[static_cast<size_t>(index)];
}

// Goes from the last element down to index skip, leaving out the first skip elements: with 5
// elements and skip 2 it decodes 4, 3 and 2. Each message is appended at once, so repeats within
// the same array are caught too.
void TMessagesService::DecodeArray(const TSLArray& entries, int32_t skip) {
  for (int32_t i = entries.GetCount() - 1; i >= skip; --i) {
    std::unique_ptr<TMessage> message =
        DecodeMessage(As<TSLDictionary>(entries.GetObjAtIndex(i)));
    if (message && !FindDuplicate(*message)) messages_.push_back(std::move(message));
  }
}

// Fails softly for an unknown source only. A code that no record matches still gives a message
// with time and source, but an empty caption.
std::unique_ptr<TMessage> TMessagesService::DecodeMessage(const TSLDictionary& element) const {
  const auto id = static_cast<uint32_t>(element.GetInteger("ID"));
  const TMessageSource* source = sources_.FindByID(id);
  if (!source) return nullptr;
  auto message = std::make_unique<TMessage>();
  message->Source = source->Caption;
  message->Time = FormatEventTime(EntryMilliseconds(element));
  const int64_t code = element.GetInteger("MsgValue");
  const std::vector<int64_t> values = ExtValues(element);
  const TScaledText scaled = [this](int32_t uuid, int64_t value) { return ScaledText(uuid, value); };
  source->ForEachEnumRecord([&](const TSLDictionary& record) {
    // Returns true here and below, so the walk goes on and further records with the same code add
    // their captions.
    if (record.GetInteger("Value") != code) return true;
    // The help texts go through a temporary list so that their references are expanded before they
    // reach the message.
    TPropertyList help;
    AddHelpTexts(help, record);
    for (int32_t h = 0; h < help.GetInfoCount(); ++h) {
      const std::string& language = help.GetInfoLanguage(h);
      message->Properties().AddInfoText(language, ExpandUpidRefs(help.GetInfoText(language)));
    }
    // Counted afresh for each record, so the debug line reports that record's placeholders alone.
    int32_t malformed = 0;
    const std::string caption =
        ExpandMessageCaption(record.GetString("Caption"), values, scaled, malformed);
    if (malformed > 0) {
      DebugError(Format("%s: %d malformed placeholders in the message %lld of source %u",
                        ClassNameOf(typeid(*this)), malformed, static_cast<long long>(code),
                        id));
    }
    // Captions "Axis stopped" and "Check drive" give "Axis stopped, Check drive"; the first gets
    // no separator.
    if (!message->Caption.empty()) message->Caption += ", ";
    message->Caption += caption;
    return true;
  });
  return message;
}

// The empty result without a unit service or unit is a signal: ExpandMessageCaption then writes
// the plain decimal value. A scaled 12.5 gives "12.50", a blank and the caption of the current
// unit system.
std::string TMessagesService::ScaledText(int32_t uuid, int64_t value) const {
  const TDeviceUnit* unit = unit_service_ ? unit_service_->GetUnit(uuid) : nullptr;
  if (!unit) return "";
  const TUnitSystem system = CurrentUnitSystem();
  return Format("%0.2f", unit->RawToScaled(system, value)) + " " + unit->GetCaption(system);
}

// Compares the finished texts, so the same code with other values in its caption is a new message,
// while equal time, source and caption count as one. The scan covers the whole list for each
// decoded message.
bool TMessagesService::FindDuplicate(const TMessage& message) const {
  for (const auto& other : messages_) {
    if (other->Time == message.Time && other->Source == message.Source &&
        other->Caption == message.Caption) {
      return true;
    }
  }
  return false;
}

// Appends at the current count, so the array keeps the list's order. Help texts are not written by
// this loop; LoadMessages looks them up again.
void TMessagesService::SaveMessages(TSLDictionary& data) const {
  const TRef<TSLArray> list = MakeRef<TSLArray>();
  for (const auto& message : messages_) {
    const TRef<TSLDictionary> stored = MakeRef<TSLDictionary>();
    message->Store(*stored);
    list->InsObjAtIndex(list->GetCount(), stored.Get());
  }
  data.SetObjWithName("MsgArray", list.Get());
}

// Replaces the list instead of adding to it, and does so inside ChangeEntries, as the entries
// change as a whole. No duplicate check is made here.
void TMessagesService::LoadMessages(const TSLDictionary& data) {
  ChangeEntries([&] {
    messages_.clear();
    const auto& list = As<TSLArray>(data.GetObjWithName("MsgArray"));
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const auto& stored = As<TSLDictionary>(list.GetObjAtIndex(i));
      auto message = std::make_unique<TMessage>();
      message->Restore(stored);
      // Stored messages carry no ID or code, so the record is found by the source and caption
      // texts. Without a match the message is kept, just without help from a record.
      if (const TSLDictionary* record = sources_.FindRecord(message->Source, message->Caption)) {
        message->AddHelpTexts(*record);
      }
      // Must follow AddHelpTexts, which puts in the texts whose references are expanded here.
      ExpandUpidRefs(message->Properties());
      messages_.push_back(std::move(message));
    }
  });
}

}  // namespace tav
