// Ring reads end to end: 03h, the reader script on the simulated drive's RAM, 03h again, on
// drives whose addresses count bytes and on drives whose addresses count words.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/composition/system_components.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_server.h"
#include "drive/errors/errors_service.h"
#include "drive/messages/messages_service.h"
#include "drive/ring/ring_fields.h"
#include "runtime/msg_dlg_types.h"
#include "tests/drive/drive_operation_fixture.h"
#include "tests/sim/drive_layout.h"
#include "ui/application.h"

namespace tav {
namespace {

using Entry = sim::DriveRings::Entry;
using Strings = std::vector<std::string>;
using sim::MemoryKind;
constexpr int kErrorRing = sim::DriveRings::kErrors;
constexpr int kMessageRing = sim::DriveRings::kMessages;

// Shared base of the ring tests. The layout goes to the fixture's constructor, so a test class
// chooses bytes or words as addresses before its body runs.
class RingReads : public test::DriveOperationFixture {
 protected:
  explicit RingReads(const sim::DriveLayout& layout = {}) : DriveOperationFixture({}, layout) {}

  // Joins time, source and caption of each message in the service's own order, so that one
  // comparison checks both content and sequence.
  static Strings MessageTexts() {
    Strings texts;
    for (int i = 0; i < Messages().MsgCount(); ++i) {
      const TMessage& message = Messages().MsgAtIndex(i);
      texts.push_back(message.Time + " " + message.Source + ": " + message.Caption);
    }
    return texts;
  }
  // An error of source 4096 at second n.
  static Entry ErrorAt(int n) { return {4096, 5, n * 1000, {}}; }
};

class RingReadTest : public testing::Test, public RingReads {};

// The same on each kind of memory.
class RingMemoryTest : public testing::TestWithParam<MemoryKind>, public RingReads {
 protected:
  // GetParam can be used here because GoogleTest sets the parameter before it constructs the
  // fixture.
  RingMemoryTest() : RingReads(GetParam().layout) {}
};

INSTANTIATE_TEST_SUITE_P(Kinds, RingMemoryTest, testing::ValuesIn(sim::MemoryKinds()),
                         [](const auto& kind) { return std::string(kind.param.name); });

// One row of the overwrite table. The ring holds 64 entries, so kept is entries - max(0, entries +
// written - 64).
struct SkipCase {
  const char* name;
  uint16_t pointer;  // where the drive writes next when the read begins
  int entries;       // in the ring then
  int written;       // during the read
  int kept;
};

class RingSkipTest : public testing::TestWithParam<std::tuple<SkipCase, MemoryKind>>,
                     public RingReads {
 protected:
  RingSkipTest() : RingReads(std::get<1>(GetParam()).layout) {}
};

// Fills the ring so that its pointer ends at a chosen place, lets the drive write more entries
// while the read runs, and checks which of the old entries remain in the list.
TEST_P(RingSkipTest, EntriesOverwrittenDuringTheReadAreDropped) {
  const SkipCase c = std::get<0>(GetParam());
  // Starts far enough back that adding the entries ends at c.pointer: for pointer 100 and 10
  // entries it starts at 964, and 964 + 160 wraps to 100. Adding 1024 first keeps the remainder
  // from going negative.
  drive_.Rings().SetPointer(kErrorRing,
                            static_cast<uint16_t>((c.pointer + 1024 - 16 * c.entries) % 1024));
  for (int i = 0; i < c.entries; ++i) drive_.Rings().AddEntry(kErrorRing, {4096, 5, i * 1000, {}});
  std::vector<Entry> during;
  // Error code 6 and times from second 1000 on set these apart from the entries that were there
  // before, which have code 5.
  for (int i = 0; i < c.written; ++i) during.push_back({4096, 6, (1000 + i) * 1000, {}});
  // Has to be queued before the read starts, since the drive adds the entries while it is being
  // read.
  drive_.Rings().AddDuringRead(kErrorRing, during);
  LoginThen("service", "s2", [this, c](TTreeAppForm& window) {
    SettleRings(window);
    ReadRing(Errors());
    ASSERT_EQ(Errors().ErrCount(), c.kept);
    if (c.kept == 0) return;
    // Newest first: the newest entry of the read down to the oldest that survived.
    EXPECT_EQ(Errors().ErrAtIndex(0).Time, FormatEventTime((c.entries - 1) * 1000));
    // With 64 entries and 62 kept, seconds 0 and 1 are gone and the last row shows second 2.
    EXPECT_EQ(Errors().ErrAtIndex(c.kept - 1).Time,
              FormatEventTime(static_cast<int64_t>(c.entries - c.kept) * 1000));
    // This is the caption of code 5, so the top row is not one of the entries written during the
    // read.
    EXPECT_EQ(Errors().ErrAtIndex(0).Caption, "Following error");
  });
}

// Two entries written into a full ring cost two old ones, 64 - 2 = 62. With ten entries there is
// room, so ten are kept, and the two new ones are not part of this read. Writing 63 leaves just
// the newest. Each case runs on each kind of memory.
INSTANTIATE_TEST_SUITE_P(
    Reads, RingSkipTest,
    testing::Combine(testing::Values(SkipCase{"FullTwoOverwritten", 100, 64, 2, 62},
                                     SkipCase{"FullPointerWrapped", 1000, 64, 2, 62},
                                     SkipCase{"TenTwoAdded", 100, 10, 2, 10},
                                     SkipCase{"TenPointerWrapped", 1000, 10, 2, 10},
                                     SkipCase{"FullNoneAdded", 100, 64, 0, 64},
                                     SkipCase{"AllButTheNewestOverwritten", 100, 64, 63, 1}),
                     testing::ValuesIn(sim::MemoryKinds())),
    [](const auto& cases) {
      return std::string(std::get<0>(cases.param).name) + "_" + std::get<1>(cases.param).name;
    });

// Entries of 20 bytes, the oldest 100 bytes into the ring: 50 units in on a drive of words.
TEST_P(RingMemoryTest, TheReadAsksForTheWordsOfTheOldestEntryAtItsAddress) {
  // The second byte is the low byte of the address: 64h is 100 where addresses count bytes, 32h is
  // 50 where they count words. The closing 28h is 40, two entries of 20 bytes.
  const std::map<std::string, std::string> first_read = {{"Bytes", "30 64 10 24 28"},
                                                         {"Words", "30 32 10 24 28"}};
  drive_.Rings().SetMsgSize(20);
  // The first entry is written where the pointer stands, so the oldest one lies at offset 100.
  // Both settings come before the entries, whose place depends on them.
  drive_.Rings().SetPointer(kErrorRing, 100);
  drive_.Rings().AddEntry(kErrorRing, {4096, 5, 1000, {7, 8}});
  drive_.Rings().AddEntry(kErrorRing, {4097, 224, 2000, {}});
  LoginThen("service", "s2", [this, &first_read](TTreeAppForm& window) {
    SettleRings(window);
    ReadRing(Errors());
    // Exactly one such request means that both entries came in a single read from the right
    // address.
    EXPECT_EQ(CountRequests(first_read.at(GetParam().name)), 1);
    ASSERT_EQ(Errors().ErrCount(), 2);
    EXPECT_EQ(Errors().ErrAtIndex(0).Caption, "Bus off");
    EXPECT_EQ(Errors().ErrAtIndex(1).Caption, "Following error");
    EXPECT_EQ(Errors().ErrAtIndex(1).Time, "000000:00:01.000");
  });
}

TEST_P(RingMemoryTest, AnErrorEntryShowsItsTimeAndAnUnknownSourceKeepsItsRow) {
  // Source 77 has no description; the time is 43,384,500 ms, shown below as 000012:03:04.500.
  drive_.Rings().AddEntry(kErrorRing, {77, 5, (12 * 3600 + 3 * 60 + 4) * 1000LL + 500, {}});
  // Written later but stamped with 1 ms. It still comes first in the list, so the order follows
  // the place in the ring and not the time.
  drive_.Rings().AddEntry(kErrorRing, {4097, 224, 1, {}});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    ReadRing(Errors());
    ASSERT_EQ(Errors().ErrCount(), 2);
    EXPECT_EQ(Errors().ErrAtIndex(0).Caption, "Bus off");
    const TError& unknown = Errors().ErrAtIndex(1);
    EXPECT_EQ(unknown.Time, "000012:03:04.500");
    EXPECT_EQ(unknown.Caption, "");
    EXPECT_EQ(unknown.Source, "");
    // The number is kept although no name was found, so the row can still be told apart.
    EXPECT_EQ(unknown.SourceID, 77u);
  });
}

// The first call starts a read, the second notes that another is wanted, and the third adds
// nothing to that.
TEST_F(RingReadTest, AReadAskedDuringOneGivesExactlyOneMore) {
  drive_.Rings().AddEntry(kErrorRing, ErrorAt(1));
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    const int before = CountRequests("04 03");
    Errors().ReadErrors();
    Errors().ReadErrors();
    Errors().ReadErrors();
    EXPECT_TRUE(Errors().ReadPending());
    // A read asks 03h once before and once after the entries, so two reads make four requests. The
    // idle state is awaited too, because the last request goes out before the service has
    // finished.
    RunUntil([&] {
      return CountRequests("04 03") == before + 4 && Errors().TaskState() == TRingService::tsIdle;
    });
    // Nothing left pending means that the third call did not queue a read of its own.
    EXPECT_FALSE(Errors().ReadPending());
    EXPECT_EQ(Errors().ErrCount(), 1);
  });
}

// Follows ring entries to finished texts: a text may be joined from several records, attached
// values replace placeholders, and an entry of an unknown source gives no row, unlike in the error
// log.
TEST_P(RingMemoryTest, MessagesJoinTheirRecordsAndTakeTheAttachedValues) {
  drive_.Rings().AddEntry(kMessageRing, {32, 1, 1000, {255}});
  drive_.Rings().AddEntry(kMessageRing, {32, 2, 2000, {}});
  drive_.Rings().AddEntry(kMessageRing, {99, 1, 3000, {}});  // no such source
  drive_.Rings().AddEntry(kMessageRing, {32, 3, 4000, {}});  // its placeholder is malformed
  // The value 2500 is used twice, once scaled to 2.50 mm and once as it is; 17 fills the place
  // between them.
  drive_.Rings().AddEntry(kMessageRing, {32, 7, 5000, {2500, 17}});
  drive_.Rings().AddEntry(kMessageRing, {32, 2, 2000, {}});  // the same once more
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    ReadRing(Messages());
    // Newest first; the copy of an entry read before it is dropped.
    const Strings expected{"000000:00:02.000 Axis: First text, Second text",
                           "000000:00:05.000 Axis: At 2.50 mm and 17 and 2500",
                           "000000:00:04.000 Axis: Bad  index",
                           "000000:00:01.000 Axis: $00FF reached"};
    EXPECT_EQ(MessageTexts(), expected);
    EXPECT_EQ(Messages().MsgAtIndex(3).Properties().GetInfoText("English"),
              "At 04d2h (Position)");
    // The ring still holds the same entries, so a second read must recognise them and leave the
    // list unchanged.
    ReadRing(Messages());  // nothing new
    EXPECT_EQ(MessageTexts(), expected);
    drive_.Rings().AddEntry(kMessageRing, {33, 1, 6000, {}});
    ReadRing(Messages());
    // A message found by a later read goes to the end of the list, although it is the newest;
    // newest first holds within one read.
    EXPECT_EQ(MessageTexts().back(), "000000:00:06.000 Drive: Drive ready");
  });
}

// A read that fails keeps the list, tells the reason, and the next read works.
struct FailedReadCase {
  const char* name;
  uint8_t code;    // of the request the drive refuses or leaves unanswered
  uint8_t status;  // 0: no answer
  const char* box;
};

// Lets GoogleTest print the case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const FailedReadCase& c) { return out << c.name; }

class RingFailedReadTest : public testing::TestWithParam<FailedReadCase>,
                           public test::DriveOperationFixture {};

// Reads one entry successfully, makes one request fail during the next read, then reads again to
// show that the service recovered.
TEST_P(RingFailedReadTest, KeepsTheListAndTellsWhy) {
  const FailedReadCase c = GetParam();
  drive_.Rings().AddEntry(kErrorRing, {4096, 5, 1000, {}});
  LoginThen("service", "s2", [this, c](TTreeAppForm& window) {
    SettleRings(window);
    ReadRing(Errors());
    ASSERT_EQ(Errors().ErrCount(), 1);
    // The drive's next request of the code fails; the others it answers as before.
    auto failing = std::make_shared<std::atomic<int>>(1);
    // The handler stays in the drive after this block ends, so it shares ownership of the counter.
    drive_.SetCommand(c.code, [this, c, failing](const std::string& request)
                                  -> std::optional<std::string> {
      // fetch_sub returns the value before the subtraction: the first request sees 1 and fails,
      // later ones see 0 or less and are answered.
      if (failing->fetch_sub(1) > 0) {
        if (c.status == 0) return std::nullopt;
        // A refusal is the first byte of the request followed by the status.
        return request.substr(0, 1) + static_cast<char>(c.status);
      }
      // The handler replaces the drive's own one for this code, so it must pass later requests on
      // to the rings or to the memory itself.
      return c.code == 0x04 ? drive_.Rings().Answer(request, sim::DriveLayout().address_width)
                            : drive_.Memory().Answer(request);
    });
    // The expected box is announced before the read that brings it up.
    run_.dialogs.ExpectMessage(c.box, mrOk);
    Errors().ReadErrors();
    // Waits for the idle state and for the box, since either may come first; an empty Verify means
    // that nothing expected is outstanding.
    RunUntilTheUnansweredRequestTimedOut([&] { return Errors().TaskState() == TRingService::tsIdle && run_.dialogs.Verify().empty(); });
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(Errors().ErrCount(), 1);
    drive_.Rings().AddEntry(kErrorRing, {4096, 5, 2000, {}});
    ReadRing(Errors());
    // The old row is still there and the entry added after the failure has joined it.
    EXPECT_EQ(Errors().ErrCount(), 2);
  });
}

// A refusal and a missing answer to 04h end in the same text. A reader request without an answer
// has a text of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, RingFailedReadTest,
    testing::Values(
        FailedReadCase{"Refused", 0x04, 0xB2,
                       "The error log of BOX1 on COM3 could not be read: Time out: No response "
                       "from controller"},
        FailedReadCase{"Silent", 0x04, 0,
                       "The error log of BOX1 on COM3 could not be read: Time out: No response "
                       "from controller"},
        FailedReadCase{"SilentReader", 0x30, 0,
                       "The error log of BOX1 on COM3 could not be read: the reader script "
                       "failed: "}),
    [](const testing::TestParamInfo<FailedReadCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace tav
