/*
 * Exchanges one script value with the clipboard as text, under the format the clipboard plugin
 * defines. Read replaces data_ with the value the text gives, and Write turns data_ back into
 * text; the clipboard is changed by Write alone.
 */
#include "script/storage/sl_clipboard_storage_object.h"

#include "runtime/clipboard.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/storage/clipboard_storage_plugin.h"
#include "script/storage/storage_manager.h"

namespace tav {

std::string TSLClipboardStorageObject::GetName() const { return TClipboardStoragePlugin::kName; }

void TSLClipboardStorageObject::SetFormat(TStorageFormat format) {
  if (format != sfASCII)
    throw Exception(ClassName() + ".SetFormat: format sfEASCII is currently not supported");
}

void TSLClipboardStorageObject::Read() {
  const TClipboard* clipboard = Clipboard();
  if (!clipboard || !clipboard->HasFormat(TClipboardStoragePlugin::kFormat))
    throw Exception(ClassName() + ".Read: clipboard is empty");
  const std::string bytes = clipboard->GetData(TClipboardStoragePlugin::kFormat);
  // The text ends at the first zero byte, so "12" followed by two zeros gives "12"; without a zero
  // byte, find returns npos and substr takes everything.
  data_ = CurrentStorageManager().StringToObject(bytes.substr(0, bytes.find('\0')));
}

void TSLClipboardStorageObject::Write() {
  TClipboard* clipboard = Clipboard();
  if (!clipboard) throw Exception(ClassName() + ".Write: there is no clipboard");
  std::string text = CurrentStorageManager().ObjectToString(data_.Get());
  // The terminator at which Read cuts the text off.
  text += '\0';
  clipboard->SetData(TClipboardStoragePlugin::kFormat, text);
}

}  // namespace tav
