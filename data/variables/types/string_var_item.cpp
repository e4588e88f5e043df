/*
 * Keeps a text as raw bytes bounded by max_size_ and picks how those bytes travel to the drive.
 * SetMaxSize sets the bound and resets the buffer; the conversions, SetData and ReadAnswer then
 * work against it, so it has to be set before data arrives. The two request builders and
 * ReadAnswer test the same condition, because an answer must be decoded by the pattern that asked
 * for it.
 */
#include "data/variables/types/string_var_item.h"

#include "comm/client/vesk_actor.h"
#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "data/variables/variable_service.h"
#include "device/properties/longint_property.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
constexpr int32_t kMaxSizeIndex = 10;
constexpr int32_t kDefaultMaxSize = 8;
constexpr int32_t kLargestMaxSize = 255;  // a read names its length in one byte
// The string commands of protocol generation 4x.
constexpr uint8_t kReadString = 0x15;
constexpr uint8_t kWriteString = 0x16;

int32_t ReadMaxSize(TPropertyObject& item, int32_t) {
  return dynamic_cast<TStringVarItem&>(item).MaxSize();
}

void WriteMaxSize(TPropertyObject& item, int32_t, const int32_t& size) {
  auto& string_item = dynamic_cast<TStringVarItem&>(item);
  // SetDataSize opens no update bracket of its own, so the property writer puts one around the
  // change.
  TUpdateBracket bracket(string_item.Service().Provider());
  string_item.SetMaxSize(size);
}

// The drive speaks protocol generation 4x when its pattern set has the string commands.
bool HasStringCommands(const TVeskConnection& connection) {
  return connection.Patterns().Find<TCustomPattern>(kWriteString) != nullptr;
}
}  // namespace

TStringVarItem::TStringVarItem(TVariableService& service, TVarKind kind, TDirItem& section)
    : TVarItem(service, kind, section) {
  properties_.Title = "String Variable";
  definition_template_->SetInteger("MaxSize", kDefaultMaxSize);
  SetMaxSize(kDefaultMaxSize);
  properties_.AddProperty<TLongintProperty>("MaxSize").SetAccessors(
      kMaxSizeIndex, IsUserDefined() ? WriteMaxSize : nullptr, ReadMaxSize);
}

void TStringVarItem::SetMaxSize(int64_t size) {
  // Checked at 64 bits, before the narrowing that would turn 4294967304 into 8. A refused size
  // leaves the old one and Data untouched.
  if (size < 0 || size > kLargestMaxSize) {
    throw Exception(Format("MaxSize %lld out of range (0 to %d)", static_cast<long long>(size),
                           kLargestMaxSize));
  }
  max_size_ = static_cast<int32_t>(size);
  SetDataSize(max_size_);
}

std::string TStringVarItem::DataToText(const std::string& data) const {
  const std::string text = data.substr(0, static_cast<size_t>(max_size_));
  // Without a zero byte find returns npos and the whole cut text remains. With MaxSize 4 the bytes
  // 'A', 'B', 0, 'C' give "AB".
  return text.substr(0, text.find('\0'));
}

std::string TStringVarItem::TextToData(const std::string& text) const {
  std::string data = text.substr(0, static_cast<size_t>(max_size_));
  data.resize(static_cast<size_t>(max_size_), '\0');
  return data;
}

// Replaces the base's check, which takes the length of the current Data as the size. Data may be
// shorter than MaxSize here, and the base would then cut the next, longer text to that length.
void TStringVarItem::SetData(const std::string& data) {
  if (static_cast<int32_t>(data.size()) > max_size_) {
    throw Exception("internal error: data size error");
  }
  StoreData(data);
}

TRef<TSLDictionary> TStringVarItem::GetDefinition() const {
  TRef<TSLDictionary> definition = CommonDefinition();
  definition->SetInteger("MaxSize", max_size_);
  return definition;
}

void TStringVarItem::LoadDefinition(const TSLNamedCollection& definition) {
  // The base passes "Data" to SetData, which refuses more than max_size_ bytes: a 20-byte text
  // would raise while the size is still 8.
  SetMaxSize(definition.GetInteger("MaxSize"));
  TVarItem::LoadDefinition(definition);
}

std::string TStringVarItem::GetPropertyText(int32_t index) const {
  return index == kMaxSizeIndex ? std::to_string(max_size_) : TVarItem::GetPropertyText(index);
}

void TStringVarItem::PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const {
  if (IsUserDefined() || !HasStringCommands(connection)) {
    TVarItem::PutWriteRequest(actor, connection);
    return;
  }
  std::string data = GetData();
  // Only Data shorter than MaxSize gets a closing zero byte: with MaxSize 8, "abc" goes out as 4
  // bytes and a full text as 8.
  if (static_cast<int32_t>(data.size()) < GetDataSize()) data += '\0';
  connection.Patterns().Get<TCustomPattern>(kWriteString).Put(actor, ValueRequest() + data);
}

void TStringVarItem::PutReadRequest(TVeskActor& actor, const TVeskConnection& connection) const {
  if (IsUserDefined() || !HasStringCommands(connection)) {
    TVarItem::PutReadRequest(actor, connection);
    return;
  }
  connection.Patterns().Get<TCustomPattern>(kReadString).Put(
      actor, ValueRequest() + static_cast<char>(GetDataSize()));
}

std::string TStringVarItem::ReadAnswer(TVeskActor& actor, const TVeskConnection& connection) const {
  const std::string answer =
      IsUserDefined() || !HasStringCommands(connection)
          ? TVarItem::ReadAnswer(actor, connection)
          : connection.Patterns().Get<TCustomPattern>(kReadString).GetResponse(actor);
  // Exactly MaxSize bytes come out, which meets both the minimum length in TakeResult and the
  // maximum in SetData.
  return TextToData(answer);
}

}  // namespace tav
