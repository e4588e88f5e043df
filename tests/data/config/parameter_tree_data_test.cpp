/*
 * Runs TParameterTreeData against parameter services built from fixture files: rows are read from
 * a directory, stored as script text or a file, loaded back and written to a service. Transfers
 * end later on the main scheduler, so Read and Write pass a callback that counts completions, and
 * Settle steps the scheduler until that count moves. The rows live in the one data_ member and
 * outlast a helper call, which lets a test read, save, alter and reload them. Several tests rely
 * on the row order and UPIDs of the "Motion" directory, so a change to that fixture reaches many
 * expectations.
 */
#include "data/config/parameter_tree_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data/parameters/types/directory_parameter.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/storage/storage_manager.h"
#include "tests/data/config/config_fixture.h"

namespace tav {
namespace {

// Adds to the configuration fixture the object under test and helpers that run each transfer to
// its end, so a test body can look at rows and values right after the call.
class ParameterTreeDataTest : public test::ConfigFixture {
 protected:
  // The rows of the top directory, read.
  void Read(TParameterService& service, const std::string& top) {
    // The callback keeps a reference to this local counter, so the transfer has to end inside
    // Settle, before the frame is gone.
    int done = 0;
    data_.GetData(service, *service.FindTopDirectory(top), [&](TParameterTreeData&) { ++done; });
    Settle(done);
  }
  // Steps the main scheduler until the transfer has ended once.
  void Settle(const int& done) {
    // The step limit turns a transfer that never ends into a failed assertion instead of a hanging
    // test. The check for exactly 1 also catches a callback that is called twice in the last step.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    for (int step = 0; step < 10000 && done == 0; ++step) main_.Scheduler().RunStep();
    ASSERT_EQ(done, 1);
  }
  // The stored form of the rows as script text.
  std::string Stored() const {
    const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
    data_.SaveToDictionary(*dictionary);
    return CurrentStorageManager().ObjectToString(dictionary.Get());
  }
  // Loading comes first and takes the service, because stored UPIDs are mapped to that service's
  // parameters while the rows are filled. The write then compares these rows with the parameters
  // below the given top directory.
  void Write(TParameterService& service, const std::string& text, const std::string& top) {
    data_.LoadFromDictionary(service, As<TSLDictionary>(storage_.Decode(text).Get()));
    int done = 0;
    data_.SetData(service, service.FindTopDirectory(top), [&](TParameterTreeData&) { ++done; });
    Settle(done);
  }
  // The rows of two top directories, each with rows of awkward texts and numbers added, as one
  // file's items written from their dictionaries or straight from the rows, followed by a composite
  // written twice, whose back reference counts every composite before it.
  std::string WrittenItems(bool straight) {
    TParameterService& service = Drive();
    const TRef<TSLArray> items = MakeRef<TSLArray>();
    for (const char* top : {"Motion", "Service"}) {
      Read(service, top);
      // Each row aims at an edge of the text writer: quotes, line breaks, backslashes, non-ASCII
      // text and the integer limits. The data of UPID 0xFFFF is built with an explicit length of
      // 3, as the zero character inside would otherwise end it after "a". UPID 0x10000 is one past
      // the last that is stored, so its row must not show up in the text.
      const struct {
        int32_t upid;
        std::string caption, data, fallback;
        int32_t attribute, uuid;
        bool names_upid;
      } rows[] = {
          {0, "", "", "", 0, 0, false},
          {1, "Motion\\It's @ 100%\\a\rb\nc", "'@l@@'", "@", 15, -1, false},
          {2, "Motion\\Ümlaut € 日本", "\\\\server\\share\\", "\\", -1, 1, false},
          {3, "Motion\\A\\B\\C\\D", "x", "", std::numeric_limits<int32_t>::min(),
           std::numeric_limits<int32_t>::max(), false},
          {0xFFFF, "Motion\\Last", std::string("a\0b", 3), "", 5, 0, false},
          {0x10000, "Motion\\Past the last", "gone", "", 5, 0, false},
          {1250, "Motion\\Watched", "1401", "1401", 15, 0, true},
          {1250, "Motion\\Watched nothing", "12345", "", 15, 0, true},
          {1250, "Motion\\Watched empty", "", "", 15, 0, true},
      };
      for (const auto& row : rows) {
        // AddRow throws for a tree name other than the one the rows belong to, so the name set by
        // the read is passed on. The literal serves only when the read left the name empty.
        data_.AddRow(row.upid, data_.TreeName().empty() ? "Config_T1_V1" : data_.TreeName());
        // The reference points into the row list and is used only until the next AddRow, which may
        // move the rows.
        TParameterDataItem& added = data_.Rows().back();
        added.Caption = row.caption;
        added.Data = row.data;
        added.Default = row.fallback;
        // Min and Max reuse the data and the caption, so the awkward texts pass through these
        // fields too.
        added.Min = row.data;
        added.Max = row.caption;
        added.Attribute = row.attribute;
        added.UUID = row.uuid;
        added.NamesUPID = row.names_upid;
      }
      const TRef<TSLDictionary> item = MakeRef<TSLDictionary>();
      // MoveToExport empties the rows while SaveToDictionary keeps them. Both are fine here, since
      // the next Read replaces whatever is left.
      straight ? data_.MoveToExport(*item) : data_.SaveToDictionary(*item);
      items->Add(item.Get());
    }
    const TRef<TSLArray> shared = MakeRef<TSLArray>();
    items->Add(shared.Get());
    items->Add(shared.Get());
    return CurrentStorageManager().ObjectToString(items.Get());
  }
  // The drive of AxOs_T3_V1.IN2 and axis/AxApp_T3_V1.IN2, every node at its default unless it
  // is never read: values in sub-directories at every depth.
  TParameterService& AxisDrive(bool read = true) {
    TParameterService& service = Service(Open("AXIS", "USER"));
    for (const auto& [tree, file] : {std::pair{"AxOs_T3_V1", "AxOs_T3_V1.IN2"},
                                     std::pair{"AxApp_T3_V1", "axis/AxApp_T3_V1.IN2"}}) {
      service.LoadModule(
          tree,
          As<TSLDictionary>(storage_.LoadFixture(std::string("program/Firmware/") + file).Get()));
    }
    // Rows are made only for parameters that hold a value, and setting the defaults gives them
    // one. With read false the trees are loaded but a read below them finds nothing.
    if (read) service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
    return service;
  }
  // Gives the service's own value after a write, as scaled text in SI units, so it shows what
  // arrived there and not what the row asked for.
  static std::string Value(TParameterService& service, int32_t upid) {
    return service.GetParameter(upid)->GetValueText(usSI, "SCALED").Value;
  }

  TParameterTreeData data_;
};

TEST_F(ParameterTreeDataTest, AReadKeepsOneRowPerValidParameterBelowTheDirectoryButChoiceChildren) {
  TParameterService& service = Drive();
  Read(service, "Motion");
  std::vector<int32_t> upids;
  for (const TParameterDataItem& row : data_.Rows()) upids.push_back(row.UPID);
  // The order is that of the tree and not of the numbers: 1310 comes before 1250. Other tests
  // count on it when they use Rows()[5] for 1250.
  EXPECT_EQ(upids, (std::vector<int32_t>{1234, 1235, 1236, 1245, 1310, 1250}));
  EXPECT_EQ(data_.TreeName(), "Config_T1_V1");
  const TParameterDataItem& speed = data_.Rows()[0];
  EXPECT_EQ(speed.Caption, "Motion\\Max speed");
  EXPECT_EQ(speed.Data, "0.001");
  EXPECT_EQ(speed.Default, "0.001");
  EXPECT_EQ(speed.Min, "0.00001");
  EXPECT_EQ(speed.Max, "0.06");
  EXPECT_EQ(speed.UUID, 1);
  EXPECT_EQ(speed.Attribute, 15);
  // Row 3 is 1245, a text parameter: it has no limits, so Min is empty, and its UUID is 0.
  EXPECT_EQ(data_.Rows()[3].Data, "none");
  EXPECT_EQ(data_.Rows()[3].Min, "");
  EXPECT_EQ(data_.Rows()[3].UUID, 0);
}

// Below a top directory or a class deep in the tree: every valued node at every depth, each
// before its children, with its caption path from the root; no enumeration or radio child.
TEST_F(ParameterTreeDataTest, AReadTakesEveryDepthWithTheCaptionPathFromTheRoot) {
  TParameterService& service = AxisDrive();
  // 60020 lies below "Drive", yet its captions still begin at the root and not at the directory
  // read. 5030 holds a value and also has a child, so it gets a row of its own ahead of 5031.
  const struct {
    int32_t root;
    std::vector<std::pair<int32_t, std::string>> rows;
  } reads[] = {
      {61000,
       {{5001, "Application\\Application enable"},
        {5002, "Application\\Motion profile\\Profile velocity"},
        {5010, "Application\\Motion profile\\Profile shape"},
        {50000, "Application\\Motion profile\\Jerk\\Jerk limit"},
        {5020, "Application\\Motion profile\\Jerk\\Jerk filter"},
        {5030, "Application\\Home"},
        {5031, "Application\\Home\\Home offset"}}},
      {60020,
       {{12000, "Drive\\Motion\\Max speed"},
        {1310, "Drive\\Motion\\Mode"},
        {9, "Drive\\Motion\\Limits\\Position min"},
        {10, "Drive\\Motion\\Limits\\Position max"},
        {1350, "Drive\\Motion\\Limits\\Direction"}}},
  };
  // Both reads go through the same data_, so the second one also shows that a read replaces the
  // earlier rows instead of adding to them.
  for (const auto& read : reads) {
    int done = 0;
    data_.GetData(service, *service.GetParameter(read.root), [&](TParameterTreeData&) { ++done; });
    Settle(done);
    std::vector<std::pair<int32_t, std::string>> rows;
    for (const TParameterDataItem& row : data_.Rows()) rows.emplace_back(row.UPID, row.Caption);
    EXPECT_EQ(rows, read.rows) << read.root;
  }
  EXPECT_EQ(data_.TreeName(), "AxOs_T3_V1");
}

// A read that finds no value at any depth: no rows, and a warning, as a drive's tree always
// holds values.
TEST_F(ParameterTreeDataTest, ANestedSubTreeNeverReadGivesNoRowsAndAWarning) {
  TParameterService& service = AxisDrive(false);
  Read(service, "Application");
  EXPECT_TRUE(data_.Rows().empty());
  const std::vector<std::string> lines = debug_.Lines();
  // The full line has to match, but it may stand anywhere in the log, so other messages do not
  // disturb the check.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "[0001] ***WARNING: TParameterTreeData.GetData: no parameter below "
                      "'Application' holds a value"),
            lines.end());
}

TEST_F(ParameterTreeDataTest, ASubTreeNeverReadHasNoRowsAndRowsAboveFFFFStayOutOfTheStoredForm) {
  // Only the tree is loaded here and no value is ever set, so the read ends normally with no rows
  // and leaves the tree name empty.
  TParameterService& service = Service(Open("EMPTY", "USER"));
  service.LoadModule("Config_T1_V1",
                     As<TSLDictionary>(
                         storage_.LoadFixture("program/Firmware/config/Config_T1_V1.IN2").Get()));
  Read(service, "Motion");
  EXPECT_TRUE(data_.Rows().empty());
  EXPECT_EQ(data_.TreeName(), "");

  TParameterService& drive = Drive();
  Read(drive, "Service");
  ASSERT_EQ(data_.Rows().size(), 2u);
  // A UPID above 0xFFFF (65535) is kept as a row in memory, and 70000 is left out only when the
  // rows are stored.
  EXPECT_EQ(data_.Rows()[1].UPID, 70000);
  // The dictionary inside R names the fields, and the array after it gives one row's values in the
  // same order: Attribute 15, the caption, Data '500', Default '500', Max '1000', Min '0', UPID
  // 1400 and UUID 0. Only the row of 1400 appears.
  EXPECT_EQ(Stored(),
            "[D /ParameterTreeData [D /DataArray [A [R [D /Attribute 0 /Caption '' /Data '' "
            "/Default '' /Max '' /Min '' /UPID 0 /UUID -1 ] [A 15 'Service\\Current limit' '500' "
            "'500' '1000' '0' 1400 0 ] ] ] /TreeName 'Config_T1_V1' ] ] ");
}

// In memory the value of 1250 is "1401", and the stored text holds "70000", the UPID of the
// parameter it names. Loading turns "70000" back into "1401" by looking it up in the destination
// service.
TEST_F(ParameterTreeDataTest, AValueNamingAParameterIsStoredAsItsUPIDAndMappedBackOnLoad) {
  TParameterService& source = Drive();
  Read(source, "Motion");
  const std::string stored = Stored();
  EXPECT_NE(stored.find("'Motion\\Watched parameter' '70000'"), std::string::npos) << stored;

  TParameterService& destination = Drive();
  // Sets the destination's own value to 0, so the 1401 expected below has to come from the stored
  // rows.
  destination.GetParameter(1250)->SetValueText("0", usSI, "SCALED");
  destination.GetParameter(1250)->ApplyValue();
  TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  data_.SaveToDictionary(*dictionary);
  data_.LoadFromDictionary(destination, *dictionary);
  EXPECT_EQ(data_.Rows()[5].Data, "1401");
  data_.Rows()[5].Data = "70000";
  dictionary = MakeRef<TSLDictionary>();
  data_.SaveToDictionary(*dictionary);
  // Overwrites the stored value of row 5, which is 1250, with a UPID that leads to no parameter.
  // The load does not fail on it but gives "0". The row is reached as a named collection, the
  // general form that has SetString, as stored rows share one field layout.
  As<TSLNamedCollection>(
      As<TSLArray>(As<TSLDictionary>(dictionary->GetObjWithName("ParameterTreeData"))
                       .GetObjWithName("DataArray"))
          .GetObjAtIndex(5))
      .SetString("Data", "99999");
  data_.LoadFromDictionary(destination, *dictionary);
  EXPECT_EQ(data_.Rows()[5].Data, "0");
}

// For 1234, the limits 1E-6 and 0.07 differ from the destination's 0.00001 and 0.06, and 5E-6 lies
// below that minimum, so it becomes 0.00001. Its default differs too but gives no line, as the
// value was not at its default in the source. 1310 was at its default 7, so the differing default
// is reported, and as no child 7 exists it falls back to 0.
TEST_F(ParameterTreeDataTest, TheImportComparisonReportsAndCorrectsEachDifference) {
  TParameterService& service = Drive();
  Write(service,
        "[D /ParameterTreeData [D /TreeName 'Config_T1_V1' /DataArray [A [D /UPID 1234 /Caption "
        "'Motion\\Max speed' /Data '5E-6' /Default '0.002' /Min '1E-6' /Max '0.07' /UUID 2 "
        "/Attribute 15] [D /UPID 1245 /Caption 'Motion\\Label' /Data 'a long label' /Default 'x' "
        "/Min '' /Max '' /UUID 0 /Attribute 15] [D /UPID 1310 /Caption 'Motion\\Direction' /Data "
        "'7' /Default '7' /Min '' /Max '' /UUID 0 /Attribute 15] [D /UPID 1236 /Caption "
        "'Motion\\Firmware limit' /Data '9E-6' /Default '7E-6' /Min '0' /Max '0.065535' /UUID 1 "
        "/Attribute 15] [D /UPID 4321 /Caption 'Motion\\Gone' /Data '1' /Default '1' /Min '' /Max "
        "'' /UUID 0 /Attribute 15] [D /UPID 4322 /Caption 'Motion\\Gone too' /Data '1' /Default "
        "'1' /Min '' /Max '' /UUID 0 /Attribute 5]]]]",
        "Motion");
  // Each line holds a level, the UPID and the text, and here the lines with level 3 are those
  // whose value was changed. Missing parameters 4321 and 4322 differ in their attribute, 15
  // against 5, and only the first is reported. 1235 and 1250 have no row in the text, so they come
  // last, set to their defaults.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "1,1234,Minimal value has changed!",
                "1,1234,Maximal value has changed!",
                "3,1234,Parameter value too small! It has been set to the minimal value!",
                "1,1234,Unit changed!",
                "3,1245,String size too big! The string has been truncated!",
                "2,1310,Parameter was set to default value in the source system. The default value "
                "in the destination system is not the same! This will impact the pvl list.",
                "3,1310,The selected child in the source system does not exist in the destination "
                "system! The parameter has been set to default!",
                "2,4321,Parameter does not exist in the destination system!",
                "3,1235,The parameter exists in the destination system but not in the source "
                "system. The parameter has been set to default!",
                "3,1250,The parameter exists in the destination system but not in the source "
                "system. The parameter has been set to default!",
            }));
  EXPECT_EQ(Value(service, 1234), "0.00001");
  // The destination takes 8 characters, so "a long label" is cut after "a long l".
  EXPECT_EQ(Value(service, 1245), "a long l");
  EXPECT_EQ(Value(service, 1310), "0");
  EXPECT_EQ(Value(service, 1236),
            "9E-6");  // an offline drive takes read-only parameters too
}

TEST_F(ParameterTreeDataTest, ALeftoverOutsideTheItemsDirectoryKeepsItsValue) {
  TParameterService& service = Drive();
  // 1400 belongs to "Service" and its default is 500. The value 700 tells a parameter left alone
  // from one reset to its default.
  service.GetParameter(1400)->SetValueText("700", usSI, "SCALED");
  service.GetParameter(1400)->ApplyValue();
  Read(service, "Motion");
  const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  data_.SaveToDictionary(*dictionary);
  data_.LoadFromDictionary(service, *dictionary);
  int done = 0;
  // Only parameters below the directory given here are reset when they have no row. 1400 has no
  // row either but lies outside "Motion", so it stays at 700 and no line is logged.
  data_.SetData(service, service.FindTopDirectory("Motion"), [&](TParameterTreeData&) { ++done; });
  Settle(done);
  EXPECT_EQ(Value(service, 1400), "700");
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(ParameterTreeDataTest, TransfersRefuseWhileOneRunsAndLoadFromFileNeedsAService) {
  // The inner catch checks the message and throws again, because EXPECT_THROW needs to see the
  // exception as well. No transfer has run yet, so data_ knows no service to map the file's values
  // with.
  EXPECT_THROW(
      {
        try {
          data_.LoadFromFile("x.stx");
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), "TParameterTreeData.LoadFromFile: no parameter service");
          throw;
        }
      },
      Exception);
  TParameterService& service = Drive();
  Read(service, "Motion");
  int done = 0;  // the write waits for the service's turn
  // The write is started but not settled, so the three calls below meet a running transfer.
  data_.SetData(service, service.FindTopDirectory("Motion"), [&](TParameterTreeData&) { ++done; });
  std::vector<std::string> refused;
  // The state is checked before the arguments are used, so the null directory and callbacks do no
  // harm. A call that did not throw would leave a gap in the list of messages compared below.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { data_.Clear(); },
           [&] { data_.GetData(service, *service.FindTopDirectory("Service"), nullptr); },
           [&] { data_.SetData(service, nullptr, nullptr); }}) {
    try {
      call();
    } catch (const Exception& e) {
      refused.push_back(e.Message());
    }
  }
  EXPECT_EQ(refused,
            (std::vector<std::string>{"TParameterTreeData.Clear: is not allowed in this state",
                                      "TParameterTreeData.GetData: wrong state",
                                      "TParameterTreeData.SetData: wrong state"}));
  // The refused calls must neither end the running write nor break it: it is still open here and
  // then ends once, back in the idle state.
  EXPECT_EQ(done, 0);
  Settle(done);
  EXPECT_EQ(data_.State(), TParameterTreeData::tsIdle);

  data_.SaveToFile(storage_.WriteFile("motion.stx", ""));
  data_.Clear();
  // Clear drops the rows, but the service from the earlier transfers is still known, so this
  // LoadFromFile works where the first one raised. The 6 rows are those of "Motion".
  data_.LoadFromFile(storage_.WriteFile("m2.stx", storage_.folder.ReadFile("motion.stx")));
  EXPECT_EQ(data_.Rows().size(), 6u);
  // All rows belong to one tree, so a row for another tree name is refused.
  EXPECT_THROW(data_.AddRow(1, "Other_T1_V1"), Exception);
}

// The straight way must give the same text as the way through a dictionary, character for
// character. It runs first so that the emptied rows can be checked before the second call fills
// them again.
TEST_F(ParameterTreeDataTest, RowsWrittenStraightGiveTheTextOfTheirDictionary) {
  const std::string straight = WrittenItems(true);
  EXPECT_TRUE(data_.Rows().empty());
  EXPECT_EQ(straight, WrittenItems(false));
  // Only Data is mapped to the UPID, "1401" to "70000". Default keeps its "1401".
  EXPECT_NE(straight.find("'Motion\\Watched' '70000' '1401' "), std::string::npos) << straight;
  EXPECT_EQ(straight.find("Past the last"), std::string::npos);
  EXPECT_EQ(straight.substr(straight.rfind("[A ]")), "[A ] @55 ] ");  // after 54, the rows' too
}

TEST_F(ParameterTreeDataTest, ADamagedDictionaryRaisesWhileLoading) {
  TParameterService& service = Drive();
  // In order: no ParameterTreeData at all, no DataArray, a DataArray that is a number, and a row
  // that has nothing but a caption.
  for (const char* text :
       {"[D]", "[D /ParameterTreeData [D /TreeName 'T']]",
        "[D /ParameterTreeData [D /TreeName 'T' /DataArray 5]]",
        "[D /ParameterTreeData [D /TreeName 'T' /DataArray [A [D /Caption 'x']]]]"}) {
    EXPECT_THROW(data_.LoadFromDictionary(service, As<TSLDictionary>(storage_.Decode(text).Get())),
                 Exception)
        << text;
  }
}

}  // namespace
}  // namespace tav
