/*
 * Checks how pattern objects turn the fields put into an actor's record into request telegrams and
 * turn reply telegrams back into fields. A pattern's Put writes the record, its class encodes the
 * record behind the command code and later decodes a reply into the same record, and the pattern's
 * getters read it. A table with one case for each pattern class is run once with whole replies and
 * once with replies cut short. Further tests take up the login layout, length limits, refused
 * layouts, record headers and block sizes. The last two concern the patterns a drive's generation
 * offers and the binary text helpers.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/commands/byte_action_pattern.h"
#include "comm/patterns/memory/copy_block_pattern.h"
#include "comm/patterns/commands/curve_pattern.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/commands/erase_mem_pattern.h"
#include "comm/patterns/identity/find_info_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/get_first_empty_pattern.h"
#include "comm/patterns/identity/get_status_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/commands/instance_pattern.h"
#include "comm/patterns/identity/login_pattern.h"
#include "comm/patterns/parameter_service_collection.h"
#include "comm/server/protocol_values.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/patterns/memory/set_bit_pattern.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "comm/patterns/memory/set_string_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "comm/client/vesk_actor_implementation.h"
#include "comm/client/vesk_client.h"
#include "comm/server/vesk_result.h"
#include "runtime/text/format.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

using test::Hex;

// One pattern class: the object and the record its Put makes, the request telegram, a reply and
// the record's fields as text once the reply is decoded.
struct PatternCase {
  // The number under which the pattern class must be known, compared with GetPatternID.
  int id;
  std::function<std::unique_ptr<TVeskPattern>(TVeskConnection&, TVeskActor&)> put;
  std::string request;
  std::string reply;
  std::function<std::string(const TVeskPattern&, TVeskActor&)> read;
  std::string fields;
  uint8_t result = 0;
  size_t surplus = 0;                 // reply bytes beyond the layout, not read
  bool answer_of_any_length = false;  // a shorter reply is still a whole answer
};

// Lets cases of different pattern classes stand in one table: the typed functions are wrapped in
// ones that take the base class. The put function makes the pattern, fills the actor's record and
// hands the pattern over to the caller, which needs it for encoding and reading.
template <class Pattern>
PatternCase Case(int id, std::function<std::unique_ptr<Pattern>(TVeskConnection&)> make,
                 std::function<void(const Pattern&, TVeskActor&)> put, std::string request,
                 std::string reply,
                 std::function<std::string(const Pattern&, TVeskActor&)> read,
                 std::string fields) {
  return {id,
          [make, put](TVeskConnection& service, TVeskActor& actor) {
            std::unique_ptr<Pattern> pattern = make(service);
            put(*pattern, actor);
            return std::unique_ptr<TVeskPattern>(std::move(pattern));
          },
          std::move(request),
          std::move(reply),
          [read](const TVeskPattern& pattern, TVeskActor& actor) {
            // The cast holds because the pattern passed in was made by the put function of the
            // same case.
            return read(static_cast<const Pattern&>(pattern), actor);
          },
          std::move(fields)};
}

template <class Pattern>
std::function<std::unique_ptr<Pattern>(TVeskConnection&)> Code(uint8_t code) {
  return [code](TVeskConnection& service) { return std::make_unique<Pattern>(service, code); };
}

// For classes whose requests carry a second code behind the command code, such as 88 10 for the
// instance pattern.
template <class Pattern>
std::function<std::unique_ptr<Pattern>(TVeskConnection&)> Code(uint8_t code, uint8_t sub_code) {
  return [code, sub_code](TVeskConnection& service) {
    return std::make_unique<Pattern>(service, code, sub_code);
  };
}

// Address width 3, word size 2: the layout of the examples.
std::vector<PatternCase> Cases() {
  // The cases stand in the order of their ids, so the case with id n is at place n - 1. The lines
  // after the table address three of them by place and must be adapted when a case is inserted
  // before them.
  std::vector<PatternCase> cases = {
      Case<TLoginPattern>(
          1, Code<TLoginPattern>(0x01),
          [](auto& p, auto& a) { p.Put(a, "ABCDEFGHIJKLMNOPQRST"); },  // 16 characters go out
          "01 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50",
          "01 00 30 03 02 01 FF 00 00 34 12 00 00 00 00 00 00 08 "
          "44 72 69 76 65 00 00 00 00 00 00 00 00 00 00 00",
          [](auto& p, auto& a) {
            // The reply gives version 30, address width 3, word size 2, one unit per word and a
            // buffer of FF, or 255. The second word 34 12 is 1234, the flash address 00 00 08 is
            // 80000, and the name ends at its first zero. The record keeps all 20 characters of
            // the text though 16 are sent.
            const TLoginRecord r = p.Get(a);
            return Format("%s|%X %d %d %d %d %X %X %s", r.Text.Text(), r.Version,
                          r.AddressWidth, r.WordSize, r.AddressUnitsPerWord, r.MaxBufferSize,
                          r.Words[1], r.FlashBaseAddress, r.Name.Text());
          },
          "ABCDEFGHIJKLMNOPQRST|30 3 2 1 255 1234 80000 Drive"),
      Case<TGetWordPattern>(
          2, Code<TGetWordPattern>(0x10), [](auto& p, auto& a) { p.Put(a, 0x200748); },
          "10 48 07 20", "10 00 34 12",
          [](auto& p, auto& a) { return Format("%X", p.GetValue(a)); }, "1234"),
      Case<TSetWordPattern>(
          3, Code<TSetWordPattern>(0x11), [](auto& p, auto& a) { p.Put(a, 0x200748, 0xBEEF); },
          "11 48 07 20 EF BE", "11 00",
          [](auto& p, auto& a) { return Format("%X %X", p.Get(a).Address, p.Get(a).Value); },
          "200748 BEEF"),
      Case<TGetBlockPattern>(
          4, Code<TGetBlockPattern>(0x30), [](auto& p, auto& a) { p.Put(a, 0x100, 4); },
          "30 00 01 00 04", "30 00 01 02 03 04 05",  // exactly Length bytes are taken
          [](auto& p, auto& a) { return Hex(p.GetData(a)); }, "01 02 03 04"),
      Case<TSetBlockPattern>(
          5, Code<TSetBlockPattern>(0x31),
          [](auto& p, auto& a) { p.Put(a, 0x100, HexTextToBytes("01 02 03")); },
          "31 00 01 00 01 02 03", "31 00",  // no length byte
          [](auto& p, auto& a) {
            // The length is kept in the record although the request has no byte for it.
            return Format("%d %s", p.Get(a).Length, Hex(p.Get(a).Data.Text()));
          },
          "3 01 02 03"),
      Case<TSimplePattern>(
          6, Code<TSimplePattern>(0x02), [](auto& p, auto& a) { p.Put(a); }, "02", "02 00",
          [](auto&, auto&) { return std::string(); }, ""),
      Case<TAddrActionPattern>(
          7, Code<TAddrActionPattern>(0x23), [](auto& p, auto& a) { p.Put(a, 0x10000); },
          "23 00 00 01", "23 00", [](auto& p, auto& a) { return Format("%X", p.Get(a).Address); },
          "10000"),
      Case<TGetStringPattern>(
          8, Code<TGetStringPattern>(0x34), [](auto& p, auto& a) { p.Put(a, 0x200748, 8); },
          "34 48 07 20 00 08", "34 00 41 42 43 44 45 46 47 48 49 4A",  // 00 before the length
          [](auto& p, auto& a) { return p.GetString(a); }, "ABCDEFGH"),
      Case<TSetStringPattern>(
          9, Code<TSetStringPattern>(0x35),
          [](auto& p, auto& a) { p.Put(a, 0x200748, 3, "ABCDEF"); },
          "35 48 07 20 41 42 43 00", "35 00",  // ends with 00
          [](auto& p, auto& a) { return p.Get(a).Text.Text(); }, "ABC"),
      Case<TCustomPattern>(
          10, Code<TCustomPattern>(0x88),
          [](auto& p, auto& a) { p.Put(a, HexTextToBytes("00 C0 0C")); }, "88 00 C0 0C",
          "88 05 01 02",  // the answer is kept for a status below 0x80
          [](auto& p, auto& a) {
            std::string request, answer;
            p.GetData(a, request, answer);
            return Hex(request) + "|" + Hex(p.GetResponse(a));
          },
          "00 C0 0C|01 02"),
      Case<TFindInfoPattern>(
          11, Code<TFindInfoPattern>(0x25), [](auto& p, auto& a) { p.Put(a, 0x1000, 2); },
          "25 00 10 00 02", "25 00 00 20 00 03 40 00",
          [](auto& p, auto& a) {
            // After code and status come three bytes of address, one of kind and two of size: 00
            // 20 00 is 2000 and 40 00 is 40.
            return Format("%X %d %X", p.GetAddress(a), p.GetKind(a), p.GetSize(a));
          },
          "2000 3 40"),
      Case<TGetStatusPattern>(
          12, Code<TGetStatusPattern>(0x03), [](auto& p, auto& a) { p.Put(a, 1); }, "03 01",
          "03 00 00 C0 11 11 22 22 33 33",  // four 16-bit words
          [](auto& p, auto& a) {
            return Format("%X %X %X %X", p.GetStatusWord(a), p.GetWord1(a), p.GetWord2(a),
                          p.GetWord3(a));
          },
          "C000 1111 2222 3333"),
      Case<TSetBitPattern>(
          13, Code<TSetBitPattern>(0x13),
          [](auto& p, auto& a) { p.Put(a, 0x200748, 0x0001, 0x00FF); },
          "13 48 07 20 FF 00 01 00", "13 00",  // the mask before the data
          [](auto& p, auto& a) { return Format("%X %X", p.Get(a).Data, p.Get(a).Mask); },
          "1 FF"),
      Case<TInstancePattern>(
          14, Code<TInstancePattern>(0x88, 0x10), [](auto& p, auto& a) { p.Put(a, 0x1234); },
          "88 10 34", "88 00 04 54 72 65 65",  // the sub-code and the argument's low byte
          [](auto& p, auto& a) { return p.GetText(a); }, "Tree"),
      Case<TCopyBlockPattern>(
          15, Code<TCopyBlockPattern>(0x33),
          [](auto& p, auto& a) { p.Put(a, 0x100, 0x200, 0x1234); },
          "33 00 01 00 00 02 00 34 12", "33 00",
          [](auto& p, auto& a) { return Format("%X", p.Get(a).Length); }, "1234"),
      Case<TGetFirstEmptyPattern>(
          16, Code<TGetFirstEmptyPattern>(0x26), [](auto& p, auto& a) { p.Put(a, 0x100, 0x200); },
          "26 00 01 00 00 02 00", "26 00 80 01 00",
          [](auto& p, auto& a) { return Format("%X", p.GetAddress(a)); }, "180"),
      Case<TEraseMemPattern>(
          17, Code<TEraseMemPattern>(0x89, 0x0A), [](auto& p, auto& a) { p.Put(a); }, "89 0A",
          "89 00 02 4F 4B", [](auto& p, auto& a) { return p.Get(a).Text.Text(); }, "OK"),
      Case<TCurvePattern>(
          18, Code<TCurvePattern>(0x90, 0x0D), [](auto& p, auto& a) { p.Put(a); }, "90 0D",
          "90 00 03 45 6E 64", [](auto& p, auto& a) { return p.Get(a).Text.Text(); }, "End"),
      Case<TByteActionPattern>(
          19, Code<TByteActionPattern>(0x22), [](auto& p, auto& a) { p.Put(a, 5); }, "22 05",
          "22 00", [](auto& p, auto& a) { return Format("%d", p.Get(a).Value); }, "5"),
  };
  // The block reply has five data bytes for a length of 4, and the string reply ten characters for
  // a length of 8. The custom reply carries status 5, which becomes the result while its data is
  // still kept.
  cases[3].surplus = 1;
  cases[7].surplus = 2;
  cases[9].result = 5;
  cases[9].answer_of_any_length = true;
  return cases;
}

// Tests change the layout in connection_ and then call the patterns, which read it at the time of
// the call. The actor works on client_, where the constructor registers the pattern classes, so
// client_ is declared before it.
class VeskPatternTest : public ::testing::Test {
 protected:
  VeskPatternTest() { RegisterVeskPatterns(client_); }

  // The telegram the actor's current record encodes to.
  std::string Encode(const TVeskPattern& pattern) {
    // EncodeRequest adds to the text it is given, so the command code has to be in it already. The
    // limit of 255 counts that byte too.
    std::string request(1, static_cast<char>(pattern.CommandCode()));
    pattern.PatternClass().EncodeRequest(actor_, request, 255);
    return request;
  }
  void Decode(const TVeskPattern& pattern, const std::string& reply) {
    pattern.PatternClass().DecodeResponse(reply, actor_);
  }

  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::FakeVeskConnection connection_;
  TVeskClient client_;
  TVeskActorImplementation actor_{client_};
};

TEST_F(VeskPatternTest, EveryClassEncodesItsRequestAndDecodesItsReply) {
  EXPECT_EQ(client_.PatternCount(), 19);
  for (const PatternCase& c : Cases()) {
    // The actor holds one record for all cases, so it is emptied before the next Put.
    actor_.Clear();
    std::unique_ptr<TVeskPattern> pattern = c.put(connection_, actor_);
    SCOPED_TRACE(pattern->PatternClass().ClassName());
    EXPECT_EQ(pattern->PatternClass().GetPatternID(), c.id);
    EXPECT_EQ(Hex(Encode(*pattern)), c.request);
    Decode(*pattern, HexTextToBytes(c.reply));
    EXPECT_EQ(actor_.GetResult(), c.result);
    EXPECT_EQ(c.read(*pattern, actor_), c.fields);
  }
}

TEST_F(VeskPatternTest, AReplyShorterThanItsLayoutGivesAnErrorResultAndKeepsThePutFields) {
  for (const PatternCase& c : Cases()) {
    if (c.answer_of_any_length) continue;
    actor_.Clear();
    std::unique_ptr<TVeskPattern> pattern = c.put(connection_, actor_);
    SCOPED_TRACE(pattern->PatternClass().ClassName());
    const std::string as_put = c.read(*pattern, actor_);
    const std::string reply = HexTextToBytes(c.reply);
    // Takes off the surplus and one byte more, so that exactly one needed byte is missing. The
    // block reply of 7 bytes loses 2 and keeps three data bytes of the four asked for; a reply of
    // code and status alone loses its status.
    Decode(*pattern, reply.substr(0, reply.size() - c.surplus - 1));
    EXPECT_EQ(actor_.GetResult(), vrMalformed);
    EXPECT_EQ(c.read(*pattern, actor_), as_put);
  }
}

TEST_F(VeskPatternTest, ANonZeroStatusKeepsThePutFieldsAndAnEmptyReplyIsAnError) {
  TGetWordPattern pattern(connection_, 0x10);
  // The last argument is the tag. It must survive the failed reply, while the value stays 0
  // because the data behind status 5 is not taken.
  pattern.Put(actor_, 0x200748, 7);
  Decode(pattern, HexTextToBytes("10 05 34 12"));
  EXPECT_EQ(actor_.GetResult(), 5);
  EXPECT_EQ(pattern.GetValue(actor_), 0u);
  EXPECT_EQ(actor_.GetTag(), 7);
  Decode(pattern, "");
  EXPECT_EQ(actor_.GetResult(), vrMalformed);
}

TEST_F(VeskPatternTest, TheLoginRecordKeepsTheWordSizeBeforeTheAddressWidth) {
  // In the reply the two bytes stand the other way round, address width first, so the reply cannot
  // be copied onto the record as it is.
  EXPECT_LT(offsetof(TLoginRecord, WordSize), offsetof(TLoginRecord, AddressWidth));
}

TEST_F(VeskPatternTest, TheFlashAddressOfALoginReplyTakesTheWidthTheReplyGives) {
  const std::string name(16, 'N');
  const std::string words(8, '\0');
  const struct {
    std::string layout;  // version, address width, word size, units per word, buffer size
    std::string flash;
    uint8_t result;
    uint32_t flash_base;
  } cases[] = {
      {"40 04 04 01 FF", "78 56 34 12", 0, 0x12345678},
      {"20 01 02 01 40", "7F", 0, 0x7F},
      {"40 00 04 01 FF", "", vrMalformed, 0},
      {"40 05 04 01 FF", "01 02 03 04 05", vrMalformed, 0},
  };
  TLoginPattern pattern(connection_, 0x01);
  for (const auto& c : cases) {
    actor_.Clear();
    pattern.Put(actor_, "");
    Decode(pattern, HexTextToBytes("01 00 " + c.layout) + words + HexTextToBytes(c.flash) + name);
    EXPECT_EQ(actor_.GetResult(), c.result) << c.layout;
    EXPECT_EQ(pattern.Get(actor_).FlashBaseAddress, c.flash_base) << c.layout;
  }
}

TEST_F(VeskPatternTest, ARequestIsCutAfter255Bytes) {
  TSetBlockPattern pattern(connection_, 0x31);
  pattern.Put(actor_, 0, std::string(255, 'x'));
  EXPECT_EQ(pattern.Get(actor_).Length, 255);
  // The code and three address bytes leave 251 of the 255 bytes for data. The record still has the
  // full length 255, so its length does not tell how much was sent.
  EXPECT_EQ(Encode(pattern), HexTextToBytes("31 00 00 00") + std::string(251, 'x'));
}

TEST_F(VeskPatternTest, AnAddressOrWordOutOfRangeIsRefusedWhenEncoding) {
  TSetWordPattern pattern(connection_, 0x11);
  // The record is put once, under a valid layout. The refusals and the final telegram therefore
  // show that width and word size are looked up when encoding: with both at 4, address 1 and value
  // 2 take four bytes each.
  pattern.Put(actor_, 1, 2);
  connection_.address_width = 0;
  EXPECT_EQ(test::MessageOf([&] { Encode(pattern); }),
            "TSetWordPattern.EncodeRequest: address width 0 of the drive is out of range (1 to 4)");
  connection_.address_width = 4;
  connection_.word_size = 5;
  EXPECT_EQ(test::MessageOf([&] { Encode(pattern); }),
            "TSetWordPattern.EncodeRequest: word size 5 of the drive is out of range (1 to 4)");
  connection_.word_size = 4;
  EXPECT_EQ(Hex(Encode(pattern)), "11 01 00 00 00 02 00 00 00");
}

TEST_F(VeskPatternTest, GetChecksTheRecordHeader) {
  test::FakeVeskConnection other;
  TGetWordPattern mine(connection_, 0x10);
  // Each entry differs from the reading pattern in one thing: the connection, the command code or
  // the pattern class. One difference is enough for the record to be refused.
  const struct {
    std::function<void()> put;
  } others[] = {
      {[&] { TGetWordPattern(other, 0x10).Put(actor_, 0); }},
      {[&] { TGetWordPattern(connection_, 0x11).Put(actor_, 0); }},
      {[&] { TSetWordPattern(connection_, 0x10).Put(actor_, 0, 0); }},
  };
  for (const auto& c : others) {
    actor_.Clear();
    c.put();
    EXPECT_EQ(test::MessageOf([&] { mine.GetValue(actor_); }),
              "TGetWordPattern.Get: error in record header");
  }
}

// A read is bounded by the reply, which has code and status before the data: 255 - 2 = 253,
// rounded down to whole words of 2 gives 252. A write is bounded by the request, with code and
// address before the data: 255 - 1 - 3 = 251 gives 250, and with width 4 and words of 4 bytes 250
// gives 248. The address width plays no part in a read, so width 0 is refused for the write alone.
TEST_F(VeskPatternTest, BlockChunkSizes) {
  const struct {
    bool online;
    uint8_t buffer, word_size, width;
    std::string get, set;
  } cases[] = {
      {true, 255, 2, 3, "252", "250"},
      {true, 255, 4, 4, "252", "248"},
      {true, 6, 4, 1, "4", "4"},
      {false, 255, 2, 3, "TGetBlockPattern.GetMaxSize: service is not online",
       "TSetBlockPattern.GetMaxSize: service is not online"},
      {true, 255, 0, 3,
       "TGetBlockPattern.GetMaxSize: word size 0 of the drive is out of range (1 to 4)",
       "TSetBlockPattern.GetMaxSize: word size 0 of the drive is out of range (1 to 4)"},
      {true, 5, 4, 3,
       "TGetBlockPattern.GetMaxSize: a buffer size of 5 bytes leaves no room for a data word",
       "TSetBlockPattern.GetMaxSize: a buffer size of 5 bytes leaves no room for a data word"},
      {true, 1, 1, 3,
       "TGetBlockPattern.GetMaxSize: a buffer size of 1 bytes leaves no room for a data word",
       "TSetBlockPattern.GetMaxSize: a buffer size of 1 bytes leaves no room for a data word"},
      {true, 255, 2, 0, "252",
       "TSetBlockPattern.GetMaxSize: address width 0 of the drive is out of range (1 to 4)"},
  };
  const TGetBlockPattern get(connection_, 0x30);
  const TSetBlockPattern set(connection_, 0x31);
  // Gives the size as text, or the error message when the operation raises one; in that case text
  // has stayed empty.
  const auto size = [](const std::function<int32_t()>& operation) {
    std::string text;
    const std::string error = test::MessageOf([&] { text = Format("%d", operation()); });
    return text.empty() ? error : text;
  };
  for (const auto& c : cases) {
    connection_.online = c.online;
    connection_.max_buffer_size = c.buffer;
    connection_.word_size = c.word_size;
    connection_.address_width = c.width;
    EXPECT_EQ(size([&] { return get.GetMaxSize(); }), c.get);
    EXPECT_EQ(size([&] { return set.GetMaxSize(); }), c.set);
  }
}

TEST(ParameterServiceCollectionTest, TheGenerationDecidesWhichCustomPatternsExist) {
  test::FakeVeskConnection connection;
  const auto codes = [&](uint8_t version) {
    TParameterServiceCollection collection(connection, version);
    std::string text;
    // The order decides the expected text: write 89, read 88, string read 15, string write 16. A
    // pattern the generation does not have is a null pointer and shows as "--", so callers must
    // test for null.
    for (const TCustomPattern* pattern :
         {collection.WritePattern(), collection.ReadPattern(), collection.StringReadPattern(),
          collection.StringWritePattern()}) {
      text += pattern ? Format("%.2X ", pattern->CommandCode()) : std::string("-- ");
    }
    return text;
  };
  // The upper hexadecimal digit of the version counts: 2 and 3 have the two custom patterns, 4 has
  // the string patterns as well. Version 02, with the 2 in the lower digit, has none.
  EXPECT_EQ(codes(0x20), "89 88 -- -- ");
  EXPECT_EQ(codes(0x31), "89 88 -- -- ");
  EXPECT_EQ(codes(0x42), "89 88 15 16 ");
  EXPECT_EQ(codes(0x02), "-- -- -- -- ");
  EXPECT_EQ(codes(0x50), "-- -- -- -- ");
}

TEST(ParameterServiceCollectionTest, BinTextsAreTheProtocolValueHelpers) {
  // The first argument is a number of bytes, so 2 gives 16 digits and 1 gives 8 with leading
  // zeros. When reading, the "x" counts as a zero digit: "1x1" is 4 + 0 + 1.
  EXPECT_EQ(IntToBinText(2, -1), std::string(16, '1'));
  EXPECT_EQ(IntToBinText(1, 5), "00000101");
  EXPECT_EQ(BinStrToValue("1x1"), 5);
}

}  // namespace
}  // namespace tav
