// The errors service on the simulated drive: its start, the texts of single codes, the HTML
// reference and the stored form of its list.
#include "drive/errors/errors_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "drive/messages/messages_service.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/drive/drive_operation_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

// GoogleTest builds a new object for each test, so every test starts with its own simulated drive,
// and changes made to its memory or rings do not reach the next one.
class ErrorsServiceTest : public testing::Test, public test::DriveOperationFixture {};

TEST_F(ErrorsServiceTest, BothServicesAskForTheirRingOnceAtStart) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    // Two services run, so a count of two is one request from each. The absent "04 03" shows that
    // starting a service does not read its ring yet: that request goes out before and after a ring
    // read.
    EXPECT_EQ(CountRequests("04 01"), 2);
    EXPECT_EQ(CountRequests("04 02"), 2);
    EXPECT_EQ(CountRequests("04 03"), 0);
    EXPECT_EQ(Errors().RingInfoByte(), 3);
    EXPECT_EQ(Errors().Ring().BufferStartAddr, sim::DriveRings::kErrorRingAddress);
    EXPECT_EQ(Messages().Ring().BufferStartAddr, sim::DriveRings::kMessageRingAddress);
    EXPECT_EQ(Errors().Ring().BufferSize, 1024);
    EXPECT_EQ(Messages().Ring().MsgSize, 16);
  });
}

// A drive that cannot tell its ring still lets the device start; its reads do nothing.
class RingStartTest : public testing::TestWithParam<int>, public test::DriveOperationFixture {};

TEST_P(RingStartTest, ARingThatCannotBeToldLeavesTheServiceStartedWithoutRing) {
  // The parameter picks one fault: 0 refuses the request, 1 cuts the replies short, 2 reports a
  // ring whose messages have size 0. The fault has to be in place before the login, because the
  // services ask for their rings while they start.
  if (GetParam() == 0) drive_.Rings().Refuse(0xC0, 100);
  if (GetParam() == 1) drive_.Rings().ShortReplies(100);
  if (GetParam() == 2) drive_.Rings().SetMsgSize(0);
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    EXPECT_EQ(Errors().RingInfoByte(), 0);
    // No pass of the loop runs between this call and the checks, so a read that had begun or been
    // queued would still show in the state or as pending.
    Errors().ReadErrors();
    EXPECT_EQ(Errors().TaskState(), TRingService::tsIdle);
    EXPECT_FALSE(Errors().ReadPending());
  });
}

INSTANTIATE_TEST_SUITE_P(Faults, RingStartTest, testing::Values(0, 1, 2));

TEST_F(ErrorsServiceTest, ACodeTakesItsTextFromTheFirstEnumerationOfItsSource) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    // Each row gives a code and its source with the expected texts. When the code is not found,
    // both texts come back empty, even for source 4096, whose caption is known from the rows above
    // it.
    const struct {
      int32_t code;
      uint32_t source;
      const char* caption;
      const char* source_caption;
    } cases[] = {
        {5, 4096, "Following error", "Motion Control"},  // not "Second five"
        {6, 4096, "Limit reached", "Motion Control"},
        {8, 4096, "", ""},  // behind a definition of another type
        {5, 16, "Base five", "Base"},
        {5, 99, "", ""},
    };
    for (const auto& c : cases) {
      TError error;
      Errors().ResolveError(error, c.code, c.source, "t");
      EXPECT_EQ(error.Caption, c.caption) << c.code << " of " << c.source;
      EXPECT_EQ(error.Source, c.source_caption) << c.code << " of " << c.source;
      // The time is taken over as given, whether or not the code has a text.
      EXPECT_EQ(error.Time, "t");
      // Property 3 shows the code as four hexadecimal digits and an "h". It does not depend on the
      // lookup: code 8 has no caption and still gives "0008h".
      EXPECT_EQ(error.GetPropertyText(3), c.code == 5 ? "0005h" : c.code == 6 ? "0006h" : "0008h");
    }
  });
}

TEST_F(ErrorsServiceTest, UpidTagsInHelpTextsNameTheParameterInTheUpidDisplayMode) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    // The display mode is global and would outlast this test, so it is put back at the end. The
    // checks in between are EXPECTs, which do not leave the lambda early and skip that step.
    const std::string mode = DisplayModes.UPIDDispMode;
    // The known parameter follows the mode: 1234 is 4 * 256 + 13 * 16 + 2, hence "04d2h". The
    // reference 09999 names no known parameter and keeps its written digits in both modes.
    for (const auto& [display, text] :
         {std::pair{"DEC", "The axis lags.\rCheck 1234 (Position) & 09999."},
          std::pair{"HEX", "The axis lags.\rCheck 04d2h (Position) & 09999."}}) {
      DisplayModes.UPIDDispMode = display;
      TError error;
      Errors().ResolveError(error, 5, 4096, "");
      EXPECT_EQ(error.Properties().GetInfoText("English"), text);
    }
    DisplayModes.UPIDDispMode = mode;
  });
}

TEST_F(ErrorsServiceTest, TheReferenceOfTwoLayersListsTheirErrorCodes) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    const auto& parameters = dynamic_cast<const TParameterService&>(
        Errors().Device().GetService("ParameterService"));
    const std::string file = run_.UserFile("errors.htm");
    // The last argument is a bit mask, here with one bit for each of the two layers. The
    // comparison below covers line ends too, because ReadFile reads in binary.
    Errors().WriteErrorHtml(file, &parameters, 2 | 8);
    EXPECT_EQ(ReadFile(file), ReadFile(DataFile("errors_ref.htm")));
  });
}

// Manuals > "Errors": each layer's reference is named by the drive's text for the layer when that
// is a plain file name, else by its default name.
TEST_F(ErrorsServiceTest, TheManualsMenuWritesEachLayersReferenceAndOpensIt) {
  // These values replace two of the three headings set by the fixture. "../Intf" holds a path and
  // "" is no name at all, so both layers fall back to their default names, while "MC" at 1340
  // stays and gives "Errors_MC.htm".
  drive_.Memory().SetParameter(1380, "../Intf");
  drive_.Memory().SetParameter(1420, "");
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    const TMenuItem* errors = nullptr;
    for (int i = 0; i < window.ManualsMenu->Count(); ++i) {
      if (window.ManualsMenu->Items(i)->Caption() == "Errors") errors = window.ManualsMenu->Items(i);
    }
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->Count(), 3);
    // The program builds its folders with backslashes; LinuxPath turns the result into the form in
    // which the opened files are recorded.
    const std::string folder = LinuxPath(MainForm->Folders().AppDataDir + "DOC\\RefDoc\\");
    for (int i = 0; i < 3; ++i) errors->Items(i)->Click();
    const std::vector<std::string> files{folder + "Errors_MC.htm", folder + "IntfErrors.htm",
                                         folder + "ApplErrors.htm"};
    // This desktop keeps a list of the files it was asked to open. Comparing the whole list checks
    // the names and that each click opened one file, in the order of the clicks.
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    EXPECT_EQ(desktop.Opened(), files);
    for (const std::string& file : files) {
      EXPECT_NE(ReadFile(file).find("<h1>Error Object Reference Documentation</h1>"),
                std::string::npos)
          << file;
    }
  });
}

TEST_F(ErrorsServiceTest, TheStoredListComesBackWithItsHelpTexts) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
    const TRef<TSLArray> list = MakeRef<TSLArray>();
    // Code 7 has a help text in the drive's trees and code 3 has none, which covers both outcomes
    // of the lookup. The entries store no help text, so loading has to find it again from
    // ErrorCode and SourceID.
    for (const auto& [time, code] : {std::pair{"000001:00:00.000", 7}, {"000000:00:01.000", 3}}) {
      const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
      entry->SetString("Time", time);
      entry->SetString("Source", "Motion Control");
      entry->SetString("Caption", code == 7 ? "Overcurrent <hot>" : "Gone");
      entry->SetInteger("ErrorCode", code);
      entry->SetInteger("SourceID", 4096);
      // Inserting at the current count appends, so the list keeps the order of the pairs above and
      // index 0 is code 7.
      list->InsObjAtIndex(list->GetCount(), entry.Get());
    }
    data->SetObjWithName("ErrArray", list.Get());
    Errors().LoadErrors(*data);
    ASSERT_EQ(Errors().ErrCount(), 2);
    EXPECT_EQ(Errors().ErrAtIndex(0).Properties().GetInfoText("German"), "Strom ab");
    EXPECT_EQ(Errors().ErrAtIndex(1).Properties().GetInfoCount(), 0);
    const TRef<TSLDictionary> saved = MakeRef<TSLDictionary>();
    Errors().SaveErrors(*saved);
    // Saving into a fresh dictionary and comparing it whole shows that nothing is lost and nothing
    // added: the help texts found on loading are not written, and "<hot>" in the caption stays as
    // it was.
    EXPECT_TRUE(saved->IsEqual(data.Get()));
    // With two entries, 2 is the first index out of range, and it throws instead of returning an
    // empty error.
    EXPECT_THROW(Errors().ErrAtIndex(2), Exception);
  });
}

}  // namespace
}  // namespace tav
