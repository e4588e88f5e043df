/*
 * Holds one format at a time: storing data drops what was there, and reading an absent format
 * gives "".
 */
#include "ui/dialogs/memory_clipboard.h"

namespace tav {

void TMemoryClipboard::SetData(const std::string& format, const std::string& bytes) {
  formats_.clear();
  formats_[format] = bytes;
}

std::string TMemoryClipboard::GetData(const std::string& format) const {
  const auto found = formats_.find(format);
  return found == formats_.end() ? std::string() : found->second;
}

}  // namespace tav
