/*
 * Feeds short COMMUNICATION dictionaries to the functions that read the remote server settings and
 * the connect time-out, and checks defaults, set values and refusals. Settings builds the registry
 * in memory, so no .ini file is loaded. A missing key falls back to a default, while a value of
 * the wrong kind or a missing section raises an error.
 */
#include "script/storage/remote_server_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/script_text_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// A registry whose root holds the dictionary text under the name "COMMUNICATION".
TProgramRegistry Settings(const std::string& communication) {
  TProgramRegistry settings;
  // The decoded object belongs to a temporary that ends with this statement, so the root has to
  // hold a reference of its own.
  settings.Root().AddObject("COMMUNICATION", test::DecodeText(communication).Get());
  return settings;
}

TEST(RemoteServerSettingsTest, MissingKeysGiveTheLoopbackDefaults) {
  // The section exists but holds just an unrelated key. That is the case for defaults; a registry
  // without the section is an error.
  const TKxRemoteServerSettings read = ReadRemoteServerSettings(Settings("[D /VP2BAUD 19200 ]"));
  EXPECT_EQ(read.listen_address, "127.0.0.1");
  EXPECT_EQ(read.allowed_peers, std::vector<std::string>{"127.0.0.1"});
}

TEST(RemoteServerSettingsTest, SetKeysAreReadAsTheyStand) {
  // The first key is written in lower case and still found, as key lookup ignores case.
  TKxRemoteServerSettings read = ReadRemoteServerSettings(
      Settings("[D /remotelistenaddress '192.168.1.5' "
               "/RemoteAllowedPeers [A '192.168.1.7' '192.168.1.8' ] ]"));
  EXPECT_EQ(read.listen_address, "192.168.1.5");
  EXPECT_EQ(read.allowed_peers, (std::vector<std::string>{"192.168.1.7", "192.168.1.8"}));

  // An empty array is a set value and not a missing key, so the loopback default must not take its
  // place.
  read = ReadRemoteServerSettings(Settings("[D /RemoteAllowedPeers [A ] ]"));
  EXPECT_TRUE(read.allowed_peers.empty());  // nobody is served
}

TEST(RemoteServerSettingsTest, ValuesOfAnotherKindAndAMissingSectionAreRefused) {
  struct Case {
    std::string communication, message;
  } const cases[] = {
      {"[D /RemoteListenAddress 127 ]",
       "ReadRemoteServerSettings: COMMUNICATION\\RemoteListenAddress is no text"},
      {"[D /RemoteAllowedPeers '127.0.0.1' ]",
       "ReadRemoteServerSettings: COMMUNICATION\\RemoteAllowedPeers is no array of texts"},
      {"[D /RemoteAllowedPeers [A '127.0.0.1' 2 ] ]",
       "ReadRemoteServerSettings: COMMUNICATION\\RemoteAllowedPeers is no array of texts"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::MessageOf([&] { ReadRemoteServerSettings(Settings(c.communication)); }),
              c.message);
  }
  // An empty registry fails in the lookup of the section, so the message is GetDirKey's and not
  // the reader's own.
  EXPECT_EQ(test::MessageOf([] { ReadRemoteServerSettings(TProgramRegistry()); }),
            "TProgramRegistry.GetDirKey: key COMMUNICATION not found");
}

// The client's connect time-out, 21 s unless set.
TEST(RemoteServerSettingsTest, TheConnectTimeOutIsReadOrTheDefault) {
  EXPECT_EQ(ReadRemoteConnectTimeout(Settings("[D ]")), 21000);
  EXPECT_EQ(ReadRemoteConnectTimeout(Settings("[D /RemoteConnectTimeOut 250 ]")), 250);
  // Three values outside the rule: a text that merely looks like a number, zero, and the largest
  // signed 32-bit number. So neither 0 nor 2147483647 belongs to the accepted range, while 250
  // above does.
  for (const char* wrong : {"[D /RemoteConnectTimeOut '250' ]", "[D /RemoteConnectTimeOut 0 ]",
                            "[D /RemoteConnectTimeOut 2147483647 ]"}) {
    EXPECT_EQ(test::MessageOf([&] { ReadRemoteConnectTimeout(Settings(wrong)); }),
              "ReadRemoteConnectTimeout: COMMUNICATION\\RemoteConnectTimeOut is no number of "
              "milliseconds")
        << wrong;
  }
}

}  // namespace
}  // namespace tav
