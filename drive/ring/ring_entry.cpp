/*
 * Implements the entries of the error and message lists: their three stored texts and the
 * properties the Object Inspector shows. Each constructor registers properties under a number, and
 * the inspector's reader hands that number back to the virtual GetPropertyText, which returns the
 * current field. Texts are therefore fetched when asked for and not copied at construction.
 */
#include "drive/ring/ring_entry.h"

#include "device/properties/help_texts.h"
#include "device/properties/string_property.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

void TRingEntry::AddHelpTexts(const TSLDictionary& record) {
  // The qualifier is needed: inside the class the plain name would find this member and not the
  // free function.
  tav::AddHelpTexts(properties_, record);
}

// The names must match those in Restore, which reads the same three texts back.
void TRingEntry::Store(TSLDictionary& stored) const {
  stored.SetString("Time", Time);
  stored.SetString("Source", Source);
  stored.SetString("Caption", Caption);
}

void TRingEntry::Restore(const TSLDictionary& stored) {
  Time = stored.GetString("Time");
  Source = stored.GetString("Source");
  Caption = stored.GetString("Caption");
}

// One reader serves all properties of an entry; index tells them apart. The cast requires that the
// object asked is a ring entry.
void TRingEntry::AddTextProperty(const std::string& name, int32_t index) {
  properties_.AddProperty<TStringProperty>(name).SetAccessors(
      index, nullptr, [](TPropertyObject& object, int32_t reader) {
        return static_cast<TRingEntry&>(object).GetPropertyText(reader);
      });
}

TError::TError() {
  Properties().Title = "Error";
  // These numbers must match the cases in GetPropertyText; an unknown one shows as empty text.
  AddTextProperty("Error Code", 3);
  AddTextProperty("Error Message", 1);
  AddTextProperty("Source", 2);
}

std::string TError::GetPropertyText(int32_t index) const {
  switch (index) {
    case 1:
      return Caption;
    case 2:
      return Source;
    case 3:
      return ErrorCodeText(ErrorCode);
    default:
      return "";
  }
}

// Old texts are cleared first, so loading again replaces the help and doesn't add to it.
void TError::LoadHelpTexts(const TSLDictionary& record) {
  Properties().ClearInfoTexts();
  AddHelpTexts(record);
}

TMessage::TMessage() {
  Properties().Title = "Message";
  AddTextProperty("Msg Text", 1);
  AddTextProperty("Msg Source", 2);
}

std::string TMessage::GetPropertyText(int32_t index) const {
  switch (index) {
    case 1:
      return Caption;
    case 2:
      return Source;
    default:
      return "";
  }
}

// At least four lower-case digits: 26 gives "001ah". A negative code is shown as 32 bits, so -1
// gives "ffffffffh".
std::string ErrorCodeText(int32_t code) { return Format("%4.4xh", static_cast<unsigned>(code)); }

}  // namespace tav
