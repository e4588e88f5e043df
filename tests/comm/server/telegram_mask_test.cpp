#include "comm/server/telegram_mask.h"

#include <gtest/gtest.h>

#include <string>

#include "comm/server/password_parameters.h"
#include "comm/server/protocol_values.h"

namespace tav {
namespace {

// What the trace shows of a request and of the reply that follows it.
struct MaskCase {
  std::string request;
  std::string reply;
  std::string shown_request;
  std::string shown_reply;
};

TEST(TelegramMaskTest, PasswordsNeverShowInRequestsOrTheAnswersToTheirReads) {
  const MaskCase cases[] = {
      // Logins: the text, not the version request.
      {"01 73 65 63", "01 00 20", "01 ** ** ** ", "01 00 20 "},
      {"01", "01 00 20", "01 ", "01 00 20 "},
      // Reads of the password parameters, by UPID and by text.
      {"88 00 C0 0C", "88 00 73 65 63", "88 00 C0 0C ", "88 00 ** ** ** "},
      {"88 01 C5 0C", "88 00 73", "88 01 C5 0C ", "88 00 ** "},
      {"15 00 44 70 10", "15 00 73 65 00", "15 00 44 70 10 ", "15 00 ** ** ** "},
      {"15 00 48 70 10", "15 05", "15 00 48 70 10 ", "15 05 "},
      // Writes of them.
      {"89 01 C0 0C 73 65", "89 00", "89 01 C0 0C ** ** ", "89 00 "},
      {"16 01 48 70 73 00", "16 00", "16 01 48 70 ** ** ", "16 00 "},
      // Other parameters, other commands, and a reply of another code.
      {"88 00 C1 0C", "88 00 73 65", "88 00 C1 0C ", "88 00 73 65 "},
      {"89 01 34 12 73 65", "89 00", "89 01 34 12 73 65 ", "89 00 "},
      {"30 00 10 00 04", "30 00 73 65 63 72", "30 00 10 00 04 ", "30 00 73 65 63 72 "},
      {"88 00 C0 0C", "8E 01 02", "88 00 C0 0C ", "8E 01 02 "},
      {"88 00 C0", "88 00 73", "88 00 C0 ", "88 00 73 "},  // too short to name a UPID
  };
  for (const MaskCase& c : cases) {
    TTelegramMask mask;
    const std::string request = HexTextToBytes(c.request);
    const std::string reply = HexTextToBytes(c.reply);
    EXPECT_EQ(MaskedHex(request, mask.Request(request)), c.shown_request) << c.request;
    EXPECT_EQ(MaskedHex(reply, mask.Reply(reply)), c.shown_reply) << c.request;
  }
}

TEST(TelegramMaskTest, TheAnswerIsPendingUntilItCameOrAnotherRequestWentOut) {
  TTelegramMask mask;
  mask.Request(HexTextToBytes("88 00 C5 0C"));
  EXPECT_TRUE(mask.AnswerPending());
  EXPECT_EQ(mask.Reply(HexTextToBytes("8E 00")), TTelegramMask::kNothing);
  EXPECT_TRUE(mask.AnswerPending());
  EXPECT_EQ(mask.Reply(HexTextToBytes("88 00 41")), 2u);
  EXPECT_FALSE(mask.AnswerPending());
  EXPECT_EQ(mask.Reply(HexTextToBytes("88 00 41")), TTelegramMask::kNothing);

  // A drive that is still working answers again.
  mask.Request(HexTextToBytes("15 00 44 70 10"));
  EXPECT_EQ(mask.Reply(HexTextToBytes("15 01 05")), 2u);
  EXPECT_TRUE(mask.AnswerPending());
  EXPECT_EQ(mask.Reply(HexTextToBytes("15 00 41")), 2u);
  EXPECT_FALSE(mask.AnswerPending());

  mask.Request(HexTextToBytes("88 00 C5 0C"));
  mask.Request(HexTextToBytes("88 00 34 12"));  // the first got no answer
  EXPECT_FALSE(mask.AnswerPending());
}

TEST(PasswordParametersTest, ThePasswordReadDependsOnUserAndGeneration) {
  const struct {
    const char* user;
    uint8_t version;
    std::string telegram;
  } cases[] = {
      {"USER", 0x20, "88 00 C0 0C"},    {"user", 0x31, "88 00 C0 0C"},
      {"SERVICE", 0x30, "88 00 C5 0C"}, {"USER", 0x40, "15 00 44 70 10"},
      {"Service", 0x42, "15 00 48 70 10"}, {"GUEST", 0x20, ""},
      {"DEVELOPER", 0x40, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordReadTelegram(c.user, c.version), HexTextToBytes(c.telegram)) << c.user;
  }
}

}  // namespace
}  // namespace tav
