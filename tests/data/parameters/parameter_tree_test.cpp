/*
 * Loads module texts into parameter services and checks the tree, indexes, messages, visibility
 * and help texts that result. A module text is decoded into a dictionary and handed to LoadModule,
 * which hangs its records under the service's single root. Errors of a load reach the fixture as
 * message box texts, whereas errors of a direct call are raised and caught by MessageOf.
 * Visibility takes three steps in order: nodes get values, UpdateVisibility runs, and then node
 * flags and model entries are read. Help texts likewise change when ResolveHelpTextUPIDs runs, in
 * the number format that DisplayModes holds at that moment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/display/display_modes.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/directory_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/parameters/variable_lookup.h"
#include "data/visibility/visibility_flag.h"
#include "device/model/model_item.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// A directory record of a module text made by ModuleText, which declares the record type.
std::string DirectoryText(int32_t upid, int64_t level, const std::string& caption,
                          const std::string& help = "") {
  // The values are positional and must keep the order of the fields that ModuleText declares for
  // Directory. The device UPID is 65536 plus the UPID, so record 2 has 65538; the two numbers
  // differ on purpose, which lets a test tell which of them a text shows.
  return "[R @Directory [A " + std::to_string(upid) + " " + std::to_string(0x10000 + upid) + " " +
         std::to_string(level) + " '" + caption + "' 15 0 '' [D /English '" + help + "']]]";
}

// A module of the records; its directory records' type is declared beside them.
std::string ModuleText(const std::string& records) {
  // The declaration gives each field a name and an empty value, and the records then supply just
  // the values. Adding a field here means adding a value at the same place in DirectoryText.
  return "[D /RecordTypes [A [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' "
         "/Permission 0 /AddrUsage 0 /UseVFlag '' /HelpTextDict [D]]] "
         "/ParameterArray [A " +
         records + "]]";
}

// A variable service that knows the variable of key 777.
class FakeVariableService final : public TDeviceService, public TVariableLookup {
 public:
  using TDeviceService::TDeviceService;
  void Startup(bool&) override {}
  void ShutDown(bool&) override {}
  void Kill() override {}
  std::optional<TNames> FindVariableNames(int32_t key) const override {
    // Any other key yields no names, which lets a test tell a variable that is found from one that
    // is not, with the service present in both cases.
    if (key != 777) return std::nullopt;
    // 777 is 0x309, so the first name is the key in hexadecimal and not the decimal digits a
    // marker carries.
    return TNames{"0309h", "Bus voltage"};
  }
};

// Parameter services that load the module files of the test program folder, or inline modules;
// what a load shows in message boxes is kept.
class ParameterTreeTest : public test::ParameterFixture {
 protected:
  ParameterTreeTest() {
    // The handler answers at once and keeps the text, so a load that reports an error does not
    // wait for a user. It captures this, which ties its lifetime to the fixture.
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      shown_.push_back(text);
      return 0;
    });
  }
  // The handler must go before shown_ does, as it would otherwise write into a destroyed fixture.
  ~ParameterTreeTest() override { SetMessageDlgHandler(nullptr); }

  // The parameter service of a new device of the user, without modules.
  TParameterService& Empty(const std::string& user = "USER") {
    // The counter gives each device its own name (DRIVE1, DRIVE2 and so on), so one test can hold
    // several services side by side.
    return Service(OpenBare("DRIVE" + std::to_string(++devices_), user));
  }
  // The parameter service of a new device of the user that loaded both module files.
  TParameterService& Load(const std::string& user = "USER") {
    TParameterService& service = Empty(user);
    // The order matters: the second module refers to a unit that the first one brings.
    LoadModule(service, "OsTr_T1_V1", storage_.LoadFixture("program/Firmware/OsTr_T1_V1.IN2"));
    LoadModule(service, "AppTr_T2_V1",
               storage_.LoadFixture("program/Firmware/sub/apptr_t2_v1.in2"));
    return service;
  }
  void LoadModule(TParameterService& service, const std::string& tree_name,
                  const TRef<TSLObject>& module) {
    service.LoadModule(tree_name, As<TSLDictionary>(module.Get()));
  }
  void LoadText(TParameterService& service, const std::string& tree_name,
                const std::string& text) {
    LoadModule(service, tree_name, storage_.Decode(text));
  }

  // Every node takes its default, as an offline drive's read gives it.
  static void Defaults(TParameterService& service) {
    // The callback's bool is left untouched, so the iteration is not asked to stop and reaches the
    // whole tree.
    service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usMetric); });
  }
  // SetBoolValue sets the pending value and ApplyValue makes it the current one. Nodes that depend
  // on it are looked at after a following UpdateVisibility. The UPID must exist, as the pointer is
  // dereferenced unchecked.
  static void SetBool(TParameterService& service, int32_t upid, bool value) {
    TParameter& node = *service.GetParameter(upid);
    node.SetBoolValue(value);
    node.ApplyValue();
  }
  // This is the node's own flag, which follows the visibility flags. EntryShown asks about the
  // model entry instead, and the two can differ for the same directory.
  static bool Visible(TParameterService& service, int32_t upid) {
    return service.GetParameter(upid)->TestFlag(pfVisible);
  }
  static bool EntryShown(TParameterService& service, int32_t upid) {
    // The cast to a reference throws for a node that is no directory, so a wrong UPID of an
    // existing node fails the test instead of giving a false answer.
    return dynamic_cast<TGenericDirParameter&>(*service.GetParameter(upid))
        .ModelItem()
        .GetVisible();
  }
  // Collects direct children in iteration order and does not descend, so an expected list checks
  // both membership and order.
  static std::vector<int32_t> ChildUPIDs(TParameter& parent) {
    std::vector<int32_t> upids;
    parent.IterateChildren([&upids](TParameter& child, bool&) { upids.push_back(child.UPID()); });
    return upids;
  }

  std::vector<std::string> shown_;
  int32_t devices_ = 0;
};

TEST_F(ParameterTreeTest, BothModulesHangUnderOneRootAndNameTheirTree) {
  TParameterService& service = Load();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(ChildUPIDs(service.Root()), (std::vector<int32_t>{1100, 200, 30, 5000}));
  int32_t count = 0;
  service.IterateAll([&count](TParameter&, bool&) { ++count; });
  EXPECT_EQ(count, 41);
  EXPECT_EQ(service.GetParameter(1234)->GetTreeName(), "OsTr_T1_V1");
  EXPECT_EQ(service.GetParameter(5002)->GetTreeName(), "AppTr_T2_V1");
  // The path joins the captions from the top directory down to the node with backslashes; the root
  // adds no part.
  EXPECT_EQ(service.GetParameter(1235)->GetPathName(), "Motion\\Advanced settings\\Acceleration");
  EXPECT_EQ(ChildUPIDs(*service.GetParameter(1300)), (std::vector<int32_t>{1301, 1302}));
  EXPECT_EQ(service.GetParameter(5002)->VisibilityFlag(),
            &service.Visibility().GetFlag("AppAdv"));
  // The second module scales by the unit of the first.
  EXPECT_EQ(service.GetParameter(5002)->GetUnit(usMetric).Caption, "mm");

  // Top directories in the order of the decimal texts of their UPIDs.
  ASSERT_EQ(service.GetTopDirectoryCount(), 4);
  std::vector<int32_t> tops;
  for (int32_t i = 0; i < 4; ++i) tops.push_back(service.GetTopDirectory(i).UPID());
  EXPECT_EQ(tops, (std::vector<int32_t>{1100, 200, 30, 5000}));
  EXPECT_EQ(service.FindTopDirectory("Motion"), service.GetParameter(200));
  // The search compares case, unlike FindNextByCaption.
  EXPECT_EQ(service.FindTopDirectory("motion"), nullptr);
  EXPECT_EQ(service.FindTopDirectory("Gains"), nullptr);  // a class directory of level 2
  EXPECT_EQ(test::MessageOf([&] { service.GetTopDirectory(4); }),
            "TParameterService.GetTopDirectory: index 4 out of range");
}

// Traces the levels 1, 2, 3, 2, 3, 1. D at level 2 leaves C and B behind and goes under A; E at
// level 3 then goes under D, the latest level 2 record, and not under B; F returns to the root.
TEST_F(ParameterTreeTest, EachRecordGoesUnderTheNearestShallowerOne) {
  TParameterService& service = Empty();
  LoadText(service, "Levels",
           ModuleText(DirectoryText(1, 1, "A") + DirectoryText(2, 2, "B") +
                      DirectoryText(3, 3, "C") + DirectoryText(4, 2, "D") +
                      DirectoryText(5, 3, "E") + DirectoryText(6, 1, "F")));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(ChildUPIDs(service.Root()), (std::vector<int32_t>{1, 6}));
  EXPECT_EQ(ChildUPIDs(*service.GetParameter(1)), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(ChildUPIDs(*service.GetParameter(2)), (std::vector<int32_t>{3}));
  EXPECT_EQ(ChildUPIDs(*service.GetParameter(4)), (std::vector<int32_t>{5}));
  EXPECT_EQ(service.GetParameter(5)->Level(), 3);
}

TEST_F(ParameterTreeTest, ARecordTooDeepEndsItsModuleAndTheNextModuleLoads) {
  TParameterService& service = Empty();
  // Record 2 jumps from level 1 to level 3 with no level 2 parent between. Record 3 would fit at
  // level 1 but comes after the failure, so it is not loaded, while record 1 stays in the tree.
  LoadText(service, "First",
           ModuleText(DirectoryText(1, 1, "A") + DirectoryText(2, 3, "Bad") +
                      DirectoryText(3, 1, "Skipped")));
  LoadText(service, "Second", ModuleText(DirectoryText(4, 1, "Next")));
  EXPECT_EQ(shown_, std::vector<std::string>{
                        "TParameterService.LoadTree: can't insert parameter 'Bad' at level 3"});
  // The refused node is freed and out of both indexes; the top directories are there.
  EXPECT_EQ(service.GetParameter(2), nullptr);
  // 0x10002 is the device UPID of the refused record 2. A leftover index entry would point to a
  // freed node.
  EXPECT_EQ(service.GetParameterByDeviceUPID(0x10002), nullptr);
  EXPECT_EQ(service.GetParameter(3), nullptr);
  EXPECT_EQ(ChildUPIDs(service.Root()), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(service.GetTopDirectoryCount(), 2);
  EXPECT_EQ(service.GetParameter(4)->GetTreeName(), "Second");
}

// The first record needs a level 2 place while there is just the root, so loading stops before the
// valid level 1 record. The tree name is still registered at index 0, although the tree stays
// empty.
TEST_F(ParameterTreeTest, AModuleStartingBelowLevelOneLoadsNothing) {
  TParameterService& service = Empty();
  LoadText(service, "Deep", ModuleText(DirectoryText(1, 2, "Sub") + DirectoryText(2, 1, "Top")));
  EXPECT_EQ(shown_, std::vector<std::string>{
                        "TParameterService.LoadTree: can't insert parameter 'Sub' at level 2"});
  EXPECT_EQ(service.Root().FirstChild(), nullptr);
  EXPECT_EQ(service.GetTreeName(0), "Deep");
}

TEST_F(ParameterTreeTest, LevelsStopAt255) {
  TParameterService& service = Empty();
  std::string records;
  // Each record is one level deeper than the one before, so the chain has no gap and the limit
  // alone can refuse a record. UPID and level are equal, which makes 255 the last node present and
  // 256 the first one missing.
  for (int32_t level = 1; level <= 256; ++level) records += DirectoryText(level, level, "L");
  LoadText(service, "Deepest", ModuleText(records));
  EXPECT_EQ(shown_, std::vector<std::string>{
                        "TParameterService.LoadTree: can't insert parameter 'L' at level 256"});
  EXPECT_EQ(service.GetParameter(255)->Level(), 255);
  EXPECT_EQ(service.GetParameter(256), nullptr);

  // Messages add up over a fixture's life, so the earlier one is dropped before the next load is
  // judged. Together both halves fix the accepted levels at 1 to 255.
  shown_.clear();
  LoadText(service, "Zero", ModuleText(DirectoryText(300, 0, "None")));
  EXPECT_EQ(shown_, std::vector<std::string>{
                        "TParameterService.LoadTree: can't insert parameter 'None' at level 0"});
}

// Each case breaks a different stage: finding the parameter class, casting an element or the array
// itself, reading a field, making a visibility flag and making a unit.
TEST_F(ParameterTreeTest, AModuleErrorIsShownOnceAndTheNextModuleLoads) {
  const struct {
    const char* module;
    const char* message;
  } cases[] = {
      {"[D /ParameterArray [A [R [D:Foo /UPID 9] [A 9]]]]",
       "TParameterManager.GetParameterClass: parameter class with name Foo doesn't exist"},
      {"[D /ParameterArray [A [D /UPID 9]]]", "Invalid class typecast"},
      {"[D /ParameterArray 5]", "Invalid class typecast"},
      {"[D /ParameterArray [A [R [D:Directory /UPID 9] [A 9]]]]",
       "TSLRecord.GetObjWithName: object with name 'Level' not found"},
      {"[D /VisibilityFlags [A [D /Type 'X' /Name 'Odd']]]",
       "unknow visibility flag type 'X' for 'Odd'"},
      {"[D /Units [A [D /UUID 7]]]", "TSLDictionary error: no object named ImperialCaption"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    shown_.clear();
    // A new service per case lets the good module use UPID 1 again without meeting a duplicate.
    TParameterService& service = Empty();
    LoadText(service, "Broken", c.module);
    LoadText(service, "Good", ModuleText(DirectoryText(1, 1, "Top")));
    // Comparing the whole list proves two things: the broken module reported once, and the good
    // one reported nothing.
    EXPECT_EQ(shown_, std::vector<std::string>{c.message});
    EXPECT_EQ(service.GetTopDirectoryCount(), 1);
  }
  // A UPID of an earlier module.
  shown_.clear();
  TParameterService& service = Empty();
  LoadText(service, "One", ModuleText(DirectoryText(1, 1, "Top")));
  // Record 2 is placed before the duplicate UPID 1 ends the module, so the service has two top
  // directories, and UPID 1 still means the node of the first module.
  LoadText(service, "Two", ModuleText(DirectoryText(2, 1, "Other") + DirectoryText(1, 2, "Twin")));
  EXPECT_EQ(shown_, std::vector<std::string>{"String list does not allow duplicates"});
  EXPECT_EQ(service.GetParameter(1)->Caption(), "Top");
  EXPECT_EQ(service.GetTopDirectoryCount(), 2);
}

TEST_F(ParameterTreeTest, CaptionsAreSearchedInTheTextOrderOfTheDeviceUPIDs) {
  TParameterService& service = Load();
  // A null start searches from the beginning, and a node as start resumes behind it. The search
  // ignores case: both SPEED and speed stand for the caption of 1234.
  TParameter* speed = service.FindNextByCaption(nullptr, "SPEED");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->UPID(), 1234);
  EXPECT_EQ(service.FindNextByCaption(speed, "speed"), nullptr);
  TParameter* gain = service.FindNextByCaption(nullptr, "Gain");
  EXPECT_EQ(gain->UPID(), 1400);
  EXPECT_EQ(service.FindNextByCaption(gain, "Gain")->UPID(), 1401);

  std::vector<int32_t> order;
  // An empty caption matches each node, so the loop walks the entire index. It ends because the
  // search gives null after the last node and does not wrap around.
  for (TParameter* node = service.FindNextByCaption(nullptr, ""); node;
       node = service.FindNextByCaption(node, "")) {
    order.push_back(node->DeviceUPID());
  }
  ASSERT_EQ(order.size(), 41u);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 4),
            (std::vector<int32_t>{1000, 1010, 1011, 1020}));
  EXPECT_EQ(std::vector<int32_t>(order.begin() + 21, order.begin() + 25),
            (std::vector<int32_t>{3274, 5001, 5002, 65536}));
}

// Parameter 1500 drives ShowAdv and 1501 drives ShowExp. Nodes 210 and 1235 need the first, 1236
// is hidden just while both are true, and 5002 comes from the second module but depends on the
// first module's flag as well.
TEST_F(ParameterTreeTest, BooleansSwitchTheFlagsAndTheFlagsTheNodes) {
  TParameterService& service = Load();
  Defaults(service);
  service.UpdateVisibility();
  EXPECT_EQ(service.Visibility().GetFlag("ShowAdv").Value, 0);
  EXPECT_FALSE(Visible(service, 210));
  EXPECT_FALSE(Visible(service, 1235));
  EXPECT_TRUE(Visible(service, 1236));  // NotBoth
  EXPECT_TRUE(Visible(service, 1234));
  EXPECT_FALSE(Visible(service, 5002));  // AppAdv needs ShowAdv too
  EXPECT_TRUE(service.Root().TestFlag(pfVisible));

  SetBool(service, 1500, true);
  service.UpdateVisibility();
  EXPECT_TRUE(Visible(service, 210));
  EXPECT_TRUE(Visible(service, 1235));
  EXPECT_TRUE(Visible(service, 1236));
  EXPECT_TRUE(Visible(service, 5002));

  // Now both booleans are true, the one combination that hides 1236.
  SetBool(service, 1501, true);
  service.UpdateVisibility();
  EXPECT_FALSE(Visible(service, 1236));

  // With 1501 still true, taking 1500 back hides 1235 and 5002 but brings 1236 back, so an update
  // also reverses earlier results.
  SetBool(service, 1500, false);
  service.UpdateVisibility();
  EXPECT_FALSE(Visible(service, 1235));
  EXPECT_TRUE(Visible(service, 1236));
  EXPECT_FALSE(Visible(service, 5002));
}

// Reading a boolean that has no value raises an error elsewhere, but a visibility update must not
// fail on a tree that is partly read; it takes the missing value as false.
TEST_F(ParameterTreeTest, ABooleanWithoutValueCountsAsFalse) {
  TParameterService& service = Load();
  service.GetParameter(1501)->SetDefault(usMetric);
  SetBool(service, 1501, true);  // 1500 and the radio directories stay unread
  service.UpdateVisibility();
  EXPECT_EQ(service.Visibility().GetFlag("ShowAdv").Value, 0);
  EXPECT_EQ(service.Visibility().GetFlag("ShowExp").Value, 1);
  EXPECT_FALSE(Visible(service, 1235));
  EXPECT_TRUE(Visible(service, 1236));
}

// Compares two users on the same modules: directories 30 and 31 are hidden from USER and shown to
// SERVICE. Node 210 has its pfVisible flag off at these defaults, yet its entry is shown.
TEST_F(ParameterTreeTest, DirectoryEntriesFollowThePermissionAndTheUserLevelOnly) {
  TParameterService& user = Load("USER");
  Defaults(user);
  // Until the first update every directory's entry is hidden.
  EXPECT_FALSE(EntryShown(user, 200));
  EXPECT_FALSE(EntryShown(user, 210));
  user.UpdateVisibility();
  EXPECT_TRUE(EntryShown(user, 1100));
  EXPECT_TRUE(EntryShown(user, 200));
  EXPECT_TRUE(EntryShown(user, 210));  // although ShowAdv is false
  EXPECT_TRUE(EntryShown(user, 1310));
  EXPECT_TRUE(EntryShown(user, 5000));
  EXPECT_FALSE(EntryShown(user, 30));
  EXPECT_FALSE(EntryShown(user, 31));
  EXPECT_TRUE(user.Root().ModelItem().GetVisible());  // no guest: as configured

  TParameterService& service = Load("SERVICE");
  // No defaults are set for this service, which shows that the entries do not wait for parameter
  // values.
  service.UpdateVisibility();
  EXPECT_TRUE(EntryShown(service, 30));
  EXPECT_TRUE(EntryShown(service, 31));
  EXPECT_TRUE(EntryShown(service, 200));
}

// Parameter 3274 is the switch. The guest's root entry stays hidden while it is unread or at its
// default, appears once it is true and goes again when it is false.
TEST_F(ParameterTreeTest, AGuestSeesTheTreeOnlyWhileGuestAccessIsOn) {
  TParameterService& service = Load("GUEST");
  TModelItem& root = service.Root().ModelItem();
  service.UpdateVisibility();  // 3274 unread
  EXPECT_FALSE(root.GetVisible());
  Defaults(service);
  service.UpdateVisibility();
  EXPECT_FALSE(root.GetVisible());
  SetBool(service, 3274, true);
  service.UpdateVisibility();
  EXPECT_TRUE(root.GetVisible());
  EXPECT_TRUE(EntryShown(service, 1100));
  // Guest access opens the root but does not lift the permissions of single directories: 1100 is
  // shown, 200 is not.
  EXPECT_FALSE(EntryShown(service, 200));
  SetBool(service, 3274, false);
  service.UpdateVisibility();
  EXPECT_FALSE(root.GetVisible());
}

TEST_F(ParameterTreeTest, HelpTextsNameTheParametersTheirUPIDsMark) {
  TParameterService& service = Load();
  // The mode is a global that is read while resolving, so it must be set first. Parameter 1500 is
  // 0x05DC and therefore appears as 05DCh.
  DisplayModes.UPIDDispMode = "HEX";
  service.ResolveHelpTextUPIDs();
  TPropertyList& help = service.GetParameter(1234)->Properties();
  EXPECT_EQ(help.GetInfoText("English"), "The fastest travel.\rSee 05DCh (Advanced)");
  EXPECT_EQ(help.GetInfoCount(), 1);  // the empty German text is no text
  EXPECT_EQ(service.GetParameter(1500)->Properties().GetInfoText("English"), "Shows more.");

  // Resolving replaces the markers in the stored text, so the decimal form needs a freshly loaded
  // service.
  TParameterService& decimal = Load();
  DisplayModes.UPIDDispMode = "DEC";
  decimal.ResolveHelpTextUPIDs();
  EXPECT_EQ(decimal.GetParameter(1234)->Properties().GetInfoText("English"),
            "The fastest travel.\rSee 1500 (Advanced)");
}

TEST_F(ParameterTreeTest, AMarkerOfNoParameterAsksTheVariableServiceWhereThereIsOne) {
  DisplayModes.UPIDDispMode = "DEC";
  // Registering makes the class known to the manager but gives no device the service. The first
  // half can therefore still run without one.
  manager_.RegisterDeviceService("VariableService", ServiceClassOf<FakeVariableService>());
  const std::string module =
      ModuleText(DirectoryText(1, 1, "A", "<UPID>00777 and <UPID>09999 and <UPID>00002") +
                 DirectoryText(2, 1, "B", "<UPID>12"));
  // A marker takes five characters as its number. UPID 2 is found and shows its device UPID 65538
  // with its caption; 777 and 9999 name no parameter and keep their digits without the marker
  // word; the two digits of the second text are too short, so that text stays.
  TParameterService& without = Empty();
  LoadText(without, "Plain", module);
  without.ResolveHelpTextUPIDs();
  EXPECT_EQ(without.GetParameter(1)->Properties().GetInfoText("English"),
            "00777 and 09999 and 65538 (B)");
  EXPECT_EQ(without.GetParameter(2)->Properties().GetInfoText("English"), "<UPID>12");

  TParameterService& with = Empty();
  TRef<TSLObject> config = storage_.Decode("[D /Name 'VariableService']");
  // The service has to exist on the device before the texts are resolved. It then names 777, while
  // 9999 is unknown to it too and keeps its digits.
  with.Device().CreateService("VariableService", As<TSLDictionary>(config.Get()));
  LoadText(with, "Plain", module);
  with.ResolveHelpTextUPIDs();
  EXPECT_EQ(with.GetParameter(1)->Properties().GetInfoText("English"),
            "0309h (Bus voltage) and 09999 and 65538 (B)");
}

// The five characters after the second marker are no number, so resolving raises an error. It
// works node by node without rolling back: text 1 keeps its replacement, and text 2 stays as it
// was loaded.
TEST_F(ParameterTreeTest, AMarkerWithoutNumberFailsAndEarlierTextsKeepTheirs) {
  DisplayModes.UPIDDispMode = "DEC";
  TParameterService& service = Empty();
  LoadText(service, "Plain",
           ModuleText(DirectoryText(1, 1, "A", "<UPID>00002") +
                      DirectoryText(2, 1, "B", "x <UPID>abcde")));
  EXPECT_EQ(test::MessageOf([&] { service.ResolveHelpTextUPIDs(); }),
            "'abcde' is not a valid integer value");
  EXPECT_EQ(service.GetParameter(1)->Properties().GetInfoText("English"), "65538 (B)");
  EXPECT_EQ(service.GetParameter(2)->Properties().GetInfoText("English"), "x <UPID>abcde");
}

// The inserted caption itself contains a marker for the same parameter. Scanning must go on behind
// the inserted text, since scanning it again would insert the caption without end. Both markers of
// the original help text are still replaced.
TEST_F(ParameterTreeTest, ACaptionHoldingAMarkerIsPutInOnce) {
  DisplayModes.UPIDDispMode = "DEC";
  TParameterService& service = Empty();
  LoadText(service, "Plain",
           ModuleText(DirectoryText(1, 1, "<UPID>00001", "<UPID>00001 <UPID>00001")));
  service.ResolveHelpTextUPIDs();
  EXPECT_EQ(service.GetParameter(1)->Properties().GetInfoText("English"),
            "65537 (<UPID>00001) 65537 (<UPID>00001)");
}

}  // namespace
}  // namespace tav
