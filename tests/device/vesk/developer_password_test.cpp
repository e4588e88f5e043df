/*
 * Checks which passwords IsDeveloperPassword accepts when the settings hold an MD5 digest as
 * hexadecimal text. The fixture writes a value under the login section and the tests ask again
 * after each change, so an answer has to follow the settings as they are at the call.
 */
#include "device/vesk/developer_password.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/objects/ref_obj.h"
#include "runtime/text/format.h"
#include "runtime/text/md5_digest.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"

namespace tav {
namespace {

// The caller gives the format of one byte, so the same digest can be written in lower or upper
// case. Two digits for each of the sixteen MD5 bytes make 32 characters.
std::string HexDigest(const std::string& text, const char* format) {
  std::string hex;
  for (uint8_t byte : DigestOfString(text)) hex += Format(format, byte);
  return hex;
}

// Settings whose section "Login" holds the value under "DeveloperPasswordDigest".
class DeveloperPasswordTest : public ::testing::Test {
 protected:
  void SetDigest(const std::string& value) {
    login_->SetString("DeveloperPasswordDigest", value);
    if (!settings_.Root().Exists("Login")) settings_.Root().AddObject("Login", login_.Get());
  }

  TProgramRegistry settings_;
  TRef<TSLDictionary> login_ = MakeRef<TSLDictionary>();
};

TEST_F(DeveloperPasswordTest, ThePasswordWhoseDigestTheSettingsHoldIsTheDevelopers) {
  SetDigest(HexDigest("dev-pw", "%.2x"));
  EXPECT_TRUE(IsDeveloperPassword(settings_, "dev-pw"));
  EXPECT_FALSE(IsDeveloperPassword(settings_, "dev-px"));
  EXPECT_FALSE(IsDeveloperPassword(settings_, ""));
  SetDigest(HexDigest("dev-pw", "%.2X"));
  EXPECT_TRUE(IsDeveloperPassword(settings_, "dev-pw"));
}

TEST_F(DeveloperPasswordTest, WithoutADigestInTheSettingsNoPasswordIs) {
  EXPECT_FALSE(IsDeveloperPassword(settings_, ""));
  settings_.Root().AddObject("Login", login_.Get());
  EXPECT_FALSE(IsDeveloperPassword(settings_, ""));
  const std::string digest_of_nothing = HexDigest("", "%.2x");
  // The spoilt digests derive from that of the empty password, so a lenient comparison would
  // accept "": one digit short (31), one too many (33), and 32 characters that are not all
  // hexadecimal.
  for (const std::string& value :
       {std::string(""), digest_of_nothing.substr(1), digest_of_nothing + "0",
        "g" + digest_of_nothing.substr(1), std::string(32, ' ')}) {
    SetDigest(value);
    EXPECT_FALSE(IsDeveloperPassword(settings_, "")) << value;
  }
  login_->RemoveObject("DeveloperPasswordDigest");
  // A number under the key is no digest either, though the key exists.
  login_->SetInteger("DeveloperPasswordDigest", 0);
  EXPECT_FALSE(IsDeveloperPassword(settings_, ""));
}

}  // namespace
}  // namespace tav
