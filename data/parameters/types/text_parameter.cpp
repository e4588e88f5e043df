/*
 * Moves a text between its default, the drive and the user by way of a pending copy, which
 * ApplyValue makes current. Reads and writes start with a request head from the base class and
 * finish in ReadDone or WriteDone, which do nothing when the transfer was not taken. Both offer
 * the text to TextTaken before applying it.
 */
#include "data/parameters/types/text_parameter.h"

#include <utility>

#include "data/parameters/parameter_service.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

template <class TBase>
TTextParameter<TBase>::TTextParameter(TParameterService& service,
                                      const TSLNamedCollection& definition)
    : TBase(service, definition),
      def_(definition.GetString("DefValue")),
      max_size_(static_cast<uint8_t>(definition.GetInteger("MaxSize"))) {}

template <class TBase>
std::string TTextParameter<TBase>::GetStringValue() const {
  this->RequireValid();
  return current_;
}

template <class TBase>
void TTextParameter<TBase>::SetStringValue(const std::string& text) {
  pending_ = text.substr(0, kMaxText);
}

template <class TBase>
TParameterValueText TTextParameter<TBase>::GetDefaultText(TUnitSystem, const std::string&) const {
  return TParameterValueText(def_);
}

template <class TBase>
void TTextParameter<TBase>::SetDefault(TUnitSystem) {
  SetStringValue(def_);
  ApplyValue();
}

template <class TBase>
void TTextParameter<TBase>::ApplyValue() { this->ApplyPending(pending_, current_); }

template <class TBase>
bool TTextParameter<TBase>::HasStringCommands() const {
  const TParameterServiceCollection* commands = this->Service().CommandSet();
  // A connection without a command set counts the same as one whose set has no string read
  // pattern; this one test decides for writes too.
  return commands && commands->StringReadPattern();
}

template <class TBase>
bool TTextParameter<TBase>::ReadFromDevice(TParameter::TDone done) {
  const std::string head = this->ReadRequestHead();
  // Without a head nothing is sent, and false tells the caller that done was not handed on.
  if (head.empty()) return false;
  if (HasStringCommands()) {
    return this->Service().SendStringRead(head + static_cast<char>(max_size_), std::move(done));
  }
  return this->Service().SendRead(head, std::move(done));
}

template <class TBase>
void TTextParameter<TBase>::ReadDone(TVeskActor& actor) {
  if (!this->IsReadable() || actor.GetResult() != 0) return;
  const std::string text = this->Service().AnswerData(actor).substr(0, kMaxText);
  // With no 0 byte, find gives npos and the whole text stays; "abc\0xy" gives "abc".
  pending_ = text.substr(0, text.find('\0'));
  TextTaken(pending_);
  ApplyValue();
}

template <class TBase>
bool TTextParameter<TBase>::WriteToDevice(TParameter::TDone done) {
  const std::string head = this->WriteRequestHead();
  if (head.empty()) return false;
  if (HasStringCommands()) {
    // With MaxSize 16, a text of 5 characters goes out as 6 bytes, while one of 16 fills the field
    // and gets no terminator.
    const bool terminated = pending_.size() < max_size_;
    return this->Service().SendStringWrite(head + pending_ + (terminated ? std::string(1, '\0') : ""),
                                           std::move(done));
  }
  return this->Service().SendWrite(head + pending_, std::move(done));
}

template <class TBase>
void TTextParameter<TBase>::WriteDone(TVeskActor& actor, int32_t kind) {
  if (!this->WriteTaken(actor, kind)) return;
  TextTaken(pending_);
  ApplyValue();
}

// The member bodies are visible only here, so a further base needs its own line, matched by an
// extern one in the header.
template class TTextParameter<TGenericStrParameter>;
template class TTextParameter<TGenericDirParameter>;

}  // namespace tav
