/*
 * Turns the digest text of the program's settings into bytes and compares them with the digest of
 * the given password. A missing section, a missing value or a malformed text gives no digest, and
 * then no password matches.
 */
#include "device/vesk/developer_password.h"

#include <cctype>
#include <optional>

#include "runtime/text/md5_digest.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
const char kSection[] = "Login";
const char kKey[] = "DeveloperPasswordDigest";

// The text of a setting of the section, empty when it is missing or not a text.
std::string SettingText(const TProgramRegistry& settings) {
  const TSLDictionary& root = settings.Root();
  if (!root.Exists(kSection)) return "";
  const auto* section = dynamic_cast<const TSLDictionary*>(root.GetObjWithName(kSection));
  if (!section || !section->Exists(kKey)) return "";
  const auto* value = dynamic_cast<const TSLString*>(section->GetObjWithName(kKey));
  return value ? value->Value() : "";
}

std::optional<TDigest> DigestOfHex(const std::string& text) {
  TDigest digest{};
  if (text.size() != 2 * digest.size()) return std::nullopt;
  for (char c : text) {
    // Checked first, because std::stoi would accept a sign or a blank in a pair and raise on other
    // characters.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  for (size_t i = 0; i < digest.size(); ++i) {
    // Two digits make one byte: "0aff" gives 0x0A for i = 0 and 0xFF for i = 1.
    digest[i] = static_cast<uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
  }
  return digest;
}
}  // namespace

bool IsDeveloperPassword(const TProgramRegistry& settings, const std::string& password) {
  const std::optional<TDigest> expected = DigestOfHex(SettingText(settings));
  return expected && DigestsEqual(DigestOfString(password), *expected);
}

}  // namespace tav
