/*
 * Looks up window texts by key and resolves captions that may name such a key.
 */
#include "edition/configurator/zeb_text.h"

#include "device/language/language_text.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr char kKeywordPrefix[] = "KEYWORD:";
constexpr size_t kKeywordLength = sizeof(kKeywordPrefix) - 1;
}  // namespace

std::string ZebText(const std::string& key) {
  return InfoSysText(key);
}

std::string ResolveZebCaption(const std::string& caption) {
  // "keyword:Speed" matches and gives the key "Speed"; a caption shorter than the prefix cannot
  // match.
  if (UpperCase(caption.substr(0, kKeywordLength)) != kKeywordPrefix) return caption;
  const std::string key = caption.substr(kKeywordLength);
  const std::string text = ZebText(key);
  return text.empty() ? key : text;
}

}  // namespace tav
