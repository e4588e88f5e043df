/*
 * Compares the digest of a typed password with one stored as hexadecimal text in the settings. A
 * missing entry or malformed text ends in false before any comparison.
 */
#include "app/forms/login/developer_password.h"

#include <optional>

#include "runtime/text/md5_digest.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"

namespace tav {

namespace {

// Gives 0 to 15 for a digit of either case, and -1 for other characters.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<TDigest> DigestFromHex(const std::string& text) {
  TDigest digest{};
  // The exact length is required first, so that the pairs read below stay within the text.
  if (text.size() != 2 * digest.size()) return std::nullopt;
  for (size_t i = 0; i < digest.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit of a pair is the high one: "3f" gives 3 * 16 + 15 = 63.
    digest[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return digest;
}

}  // namespace

bool IsDeveloperPassword(const TProgramRegistry& settings, const std::string& password) {
  if (!settings.Root().Exists("Login")) return false;
  const TSLDictionary& login = settings.GetDirKey("Login");
  if (!login.Exists("DeveloperPasswordDigest")) return false;
  const std::optional<TDigest> stored = DigestFromHex(login.GetString("DeveloperPasswordDigest"));
  return stored && DigestsEqual(DigestOfString(password), *stored);
}

}  // namespace tav
