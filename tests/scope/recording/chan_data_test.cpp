/*
 * Exercises a recorded channel as it turns raw 32-bit integers into scaled values, reports its
 * range, and goes into a script dictionary and back. A helper builds each channel from type,
 * scaling, mask and raw values, and the tests read it through GetData, GetRaw and GetMaxMin.
 * Message boxes are caught in a list in the fixture, because a faulty read returns 0.0 and shows a
 * box instead of throwing. A test that provokes such a fault therefore checks the list as well as
 * the value.
 */
#include "scope/recording/chan_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "scope/settings/var_type_code.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

class ChanDataTest : public testing::Test {
 protected:
  ChanDataTest() {
    // The handler writes into this fixture's list, so the destructor has to remove it before the
    // fixture is gone. Answering mrOk lets the code that raised the box go on.
    SetMessageDlgHandler(
        [this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
          boxes_.push_back(text);
          return static_cast<int>(mrOk);
        });
  }
  ~ChanDataTest() override { SetMessageDlgHandler(nullptr); }

  // A channel of the type and scaling with the raw values.
  static TChanData Channel(int32_t type, double scale, double offset,
                           const std::vector<int32_t>& raws, uint32_t bit_mask = 0) {
    TChanData data;
    data.VarType = type;
    data.Scale = scale;
    data.Offset = offset;
    data.BitMask = bit_mask;
    // The count comes before the values, because SetData throws for an index outside it. At least
    // one raw value is needed, since a count of 0 is refused too.
    data.SetNumberOfValues(static_cast<int32_t>(raws.size()));
    for (size_t i = 0; i < raws.size(); ++i) data.SetData(static_cast<int32_t>(i), raws[i]);
    return data;
  }

  test::TDataStorage storage_;
  std::vector<std::string> boxes_;
};

TEST_F(ChanDataTest, EachTypeScalesItsRawValue) {
  // The raw value is first read in the width and sign of its type, then scaled: FFFEh as SINT16 is
  // -2, and -2 * 0.5 + 1.0 gives 0. The bit types ignore scale and offset: with mask 8 the raw
  // value 8 gives 1 and 7 gives 0, while BOOL gives 1 for a raw value other than 0, as 8001h
  // shows.
  const struct {
    const char* name;
    int32_t type;
    double scale;
    double offset;
    int32_t raw;
    uint32_t bit_mask;
    double value;
  } cases[] = {
      {"SINT16 FFFEh", vtSInt16, 0.5, 1.0, 0xFFFE, 0, 0.0},
      {"SINT16 7FFFh", vtSInt16, 1.0, 0.0, 0x7FFF, 0, 32767.0},
      {"UINT16 FFFEh", vtUInt16, 1.0, 0.0, 0xFFFE, 0, 65534.0},
      {"SINT8 80h", vtSInt8, 2.0, 3.0, 0x80, 0, -128 * 2.0 + 3.0},
      {"UINT8 FFh", vtUInt8, 1.0, 0.0, 0xFF, 0, 255.0},
      {"SINT32 -100000", vtSInt32, 0.001, 0.0, -100000, 0, static_cast<float>(-100.0)},
      {"UINT32 FFFFFFFFh", vtUInt32, 1.0, 0.0, -1, 0, static_cast<float>(4294967295.0)},
      {"FLOAT 0.1", vtFloatIEEE754, 1.0, 0.0, std::bit_cast<int32_t>(0.1f), 0, 0.1f},
      {"BOOL16 bit 3 of 8", vtBool16, 5.0, 5.0, 8, 8, 1.0},
      {"BOOL16 bit 3 of 7", vtBool16, 5.0, 5.0, 7, 8, 0.0},
      {"BOOL 8001h", vtBool, 5.0, 5.0, 0x8001, 0, 1.0},
      {"BOOL 0", vtBool, 5.0, 5.0, 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    const TChanData data = Channel(c.type, c.scale, c.offset, {c.raw}, c.bit_mask);
    EXPECT_EQ(data.GetData(0), c.value) << c.name;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ChanDataTest, AValueIsRoundedToSinglePrecision) {
  const TChanData data = Channel(vtUInt16, 0.1, 0.0, {3});
  EXPECT_EQ(data.GetData(0), static_cast<double>(static_cast<float>(0.3)));
  double max = 0;
  double min = 0;
  data.GetMaxMin(max, min);
  EXPECT_EQ(max, 3 * 0.1);  // in double precision
  // The raw -1 is FFFFFFFFh, so 4294967295 as UINT32. Single precision would make it 4294967296,
  // so the exact match shows that the range is not rounded as GetData rounds.
  Channel(vtUInt32, 1.0, 0.0, {-1, 7}).GetMaxMin(max, min);
  EXPECT_EQ(max, 4294967295.0);
  EXPECT_EQ(min, 7.0);
}

TEST_F(ChanDataTest, AnUnknownTypeOrBadIndexIsShownOnceUntilTheNextRecording) {
  TChanData data = Channel(vtTavFloat, 1.0, 0.0, {1, 2, 3});
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(data.GetData(i), 0.0);
  EXPECT_EQ(boxes_, std::vector<std::string>{"TChanData.GetData: unknown variable type."});
  // GetMaxMin leaves max as the caller set it when the type is unknown, and it reports under its
  // own text although GetData has already reported.
  double max = 7;
  double min = 7;
  data.GetMaxMin(max, min);
  EXPECT_EQ(max, 7);
  EXPECT_EQ(boxes_.back(), "TChanData.GetMaxMin: unknown variable type.");
  data.VarType = vtUInt16;
  // Setting the count stands for the next recording and lets a fault be shown again. The two bad
  // reads below then share one box.
  data.SetNumberOfValues(3);
  boxes_.clear();
  EXPECT_EQ(data.GetData(5), 0.0);
  EXPECT_EQ(data.GetData(-1), 0.0);
  EXPECT_EQ(boxes_, std::vector<std::string>{"col index out of bounds"});
}

TEST_F(ChanDataTest, TheBitTypesSpanZeroToOne) {
  for (int32_t type : {vtBool16, vtBool}) {
    const TChanData data = Channel(type, 1.0, 0.0, {0, 0});
    // The start values differ from the expected ones, so an output left unwritten would be
    // noticed. Both raw values are 0, yet max is 1: the range comes from the type and not from the
    // data.
    double max = 0;
    double min = 5;
    data.GetMaxMin(max, min);
    EXPECT_EQ(max, 1);
    EXPECT_EQ(min, 0);
  }
}

TEST_F(ChanDataTest, ValuesOutsideTheCountAreRefused) {
  TChanData data;
  EXPECT_EQ(data.GetNumberOfValues(), 1);
  EXPECT_THROW(data.SetNumberOfValues(0), Exception);
  EXPECT_THROW(data.SetData(1, 5), Exception);
  EXPECT_THROW(data.SetData(-1, 5), EDataArray);
}

// What is saved reads back as the same scaled values, each type by the inverse of its scaling.
TEST_F(ChanDataTest, SavedValuesLoadBackToTheRawValuesTheyShow) {
  const struct {
    const char* name;
    int32_t type;
    double scale;
    double offset;
    std::vector<int32_t> raws;
    uint32_t bit_mask;
  } cases[] = {
      {"FLOAT",
       vtFloatIEEE754,
       1.0,
       0.0,
       {std::bit_cast<int32_t>(0.1f), std::bit_cast<int32_t>(-1.5e-7f)},
       0},
      {"FLOAT scaled", vtFloatIEEE754, 0.001, 2.0, {std::bit_cast<int32_t>(1234.5f)}, 0},
      {"BOOL16", vtBool16, 1.0, 0.0, {8, 0}, 8},
      {"BOOL", vtBool, 1.0, 0.0, {1, 0}, 0},
      {"SINT16", vtSInt16, 0.5, 1.0, {-2, 32767}, 0},
      {"UINT32", vtUInt32, 1.0, 0.0, {-1, 5}, 0},
      {"UINT8", vtUInt8, 0.001, 0.0, {255}, 0},
  };
  for (const auto& c : cases) {
    const TChanData source = Channel(c.type, c.scale, c.offset, c.raws, c.bit_mask);
    const auto stored = MakeRef<TSLDictionary>();
    source.SaveToDictionary(stored.Get());
    // The target gets the same type, scaling and mask before loading, as the stored values are
    // scaled ones and need them to become raw again. Its single value gives way to as many as were
    // stored.
    TChanData loaded = Channel(c.type, c.scale, c.offset, {0}, c.bit_mask);
    loaded.LoadFromDictionary(*stored);
    ASSERT_EQ(loaded.GetNumberOfValues(), source.GetNumberOfValues()) << c.name;
    for (int32_t i = 0; i < source.GetNumberOfValues(); ++i) {
      // The scaled values are compared exactly, so a raw value off by one would show: UINT8 255 at
      // scale 0.001 reads 0.255, while 254 would read 0.254.
      EXPECT_EQ(loaded.GetData(i), source.GetData(i)) << c.name << " " << i;
    }
  }
}

TEST_F(ChanDataTest, ALoadedArrayHoldsNumbersWithinTheRangeOfTheType) {
  TChanData data = Channel(vtUInt32, 1.0, 0.0, {1});
  data.LoadFromDictionary(
      As<TSLDictionary>(storage_.Decode("[D /DataArray [A 5 6.0 1.0E10 -3.0]]").Get()));
  EXPECT_EQ(data.GetNumberOfValues(), 4);
  EXPECT_EQ(data.GetData(0), 5.0);
  // 1.0E10 lies above the range of UINT32 and is held at its top, 4294967295, whose bits read as
  // -1 in an int32_t. Likewise -3.0 is held at 0.
  EXPECT_EQ(data.GetRaw(2), -1);  // FFFFFFFFh
  EXPECT_EQ(data.GetRaw(3), 0);
  EXPECT_THROW(
      data.LoadFromDictionary(As<TSLDictionary>(storage_.Decode("[D /DataArray [A 'x']]").Get())),
      Exception);
  data.LoadFromDictionary(As<TSLDictionary>(storage_.Decode("[D /DataArray [A]]").Get()));
  EXPECT_EQ(data.GetNumberOfValues(), 1);  // an empty array changes nothing
}

}  // namespace
}  // namespace tav
