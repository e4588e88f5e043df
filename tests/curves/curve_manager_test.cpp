/*
 * Checks how the curve manager registers generators, loads curve types from a type file and
 * answers look-ups by index, by ID and by name. Some tests ask curves_, which is already filled
 * from the program's own type file; others fill the empty manager_of_test_ or a local manager from
 * a small file that TypeFile writes. Generators and types are loaded by separate calls but meet by
 * name: a type names its manual generator and the generators it offers. Faults in a file end up as
 * message boxes counted in boxes_, while wrong calls raise errors read through ErrorOf.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curves/types/curve_type_file.h"
#include "curves/wizards/manual_wizard.h"
#include "curves/wizards/register_curve_wizards.h"
#include "curves/wizards/sine_wizard.h"
#include "device/model/model_item.h"
#include "device/views/application_view.h"
#include "script/paths/program_path.h"
#include "ui/form.h"
#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

// Holds the two things a test needs besides the filled curves_: a manager without generators or
// types, and the program's type file, from which single generators can be built by name.
class CurveManagerTest : public test::CurveFixture {
 protected:
  // A type file in the temporary folder.
  std::string TypeFile(const std::string& text) {
    folder_.WriteFile("CurveTypes.stx", text);
    return ProgramPath(folder_.Path("CurveTypes.stx"));
  }
  // A curve type of the ID and caption for a type file.
  static std::string CurveType(int64_t id, const std::string& caption, int size = 4,
                               const std::string& wizards = "'SinPosTime' 'ManualTime'") {
    // The captions of the X dimension and of the type both derive from caption, so a test can tell
    // which of several types answered. The manual generator stays 'ManualTime' whatever the
    // wizards argument lists.
    return "[D /ID " + std::to_string(id) + " /Caption '" + caption + "' /XDimCaption 'X " +
           caption + "' /YDimCaption 'Y' /DefaultCurveName 'C' /XDimUUID 4 /YDimUUID 5 " +
           "/DataTypeSize " + std::to_string(size) +
           " /ManualWizard 'ManualTime' /Wizards [A " + wizards + "]]";
  }
  TCurveTypeFile& Types() { return types_; }

  TCurveManager manager_of_test_;

 private:
  TCurveTypeFile types_{ProgramFile("Archives/CurveCreator.sla/CurveTypes.stx")};
};

TEST_F(CurveManagerTest, TheStartRegistersTheFourteenGeneratorsAndTheTwoTypes) {
  ASSERT_EQ(curves_->GetWizardCount(), 14);
  EXPECT_EQ(curves_->GetWizard(0).Name(), "SinPosTime");
  EXPECT_EQ(curves_->GetWizard(13).Name(), "ManualInc");
  EXPECT_EQ(curves_->GetWizard(13).GetWizardType(), 0x1101);
  EXPECT_EQ(curves_->GetWizard(12).GetWizardType(), 0x0101);
  EXPECT_EQ(curves_->FindWizard("vaPOStime")->Caption(), "Point to point");
  EXPECT_EQ(curves_->FindWizard("VAPosTime")->TypeCode(), 0x0401);
  EXPECT_EQ(curves_->FindWizard("nothing"), nullptr);
  // Valid indices run from 0 to 13, so 14 is the first one refused.
  EXPECT_EQ(ErrorOf([&] { curves_->GetWizard(14); }),
            "TCurveManager.GetWizard: Index out of bound.");

  ASSERT_EQ(curves_->GetCurveTypeCount(), 2);
  EXPECT_EQ(curves_->GetCurveTypeID(0), 11);
  EXPECT_EQ(curves_->GetXDimUUID(1), 9);
  EXPECT_EQ(curves_->GetDefaultCurveName(1), "CamCurve");
  EXPECT_EQ(curves_->GetManualWizardType(0), 0x0101);
  EXPECT_EQ(curves_->GetManualWizardTypeByID(12), 0x1101);
  EXPECT_EQ(curves_->GetDataTypeSizeByID(11), 4);
  EXPECT_EQ(curves_->CurveVersion(), 3);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(CurveManagerTest, ANameRegistersOnceInAnyCaseWhileTypesCompareItExactly) {
  EXPECT_EQ(ErrorOf([&] {
              // The name differs from the registered "SinPosTime" only in case, and that is enough
              // to refuse it; the count below stays at 14.
              curves_->RegisterCurveWizard(std::make_unique<TSineWizard>(Types(), "sinpostime"));
            }),
            "TCurveManager.RegisterCurveWizard: curve wizard already registered");
  EXPECT_EQ(curves_->GetWizardCount(), 14);
  EXPECT_TRUE(curves_->IsWizardOfCurveType("SinPosTime", 0));
  // Unlike FindWizard, this check is sensitive to case, so a type file has to spell a generator's
  // name exactly as it was registered.
  EXPECT_FALSE(curves_->IsWizardOfCurveType("sinpostime", 0));
  EXPECT_FALSE(curves_->IsWizardOfCurveType("SinPosInc", 0));
}

TEST_F(CurveManagerTest, OfTwoTypesWithOneIDTheLookUpsByIDTakeTheLast) {
  TCurveTypeFile file(TypeFile("[D /CurveTypeArray [A " + CurveType(5, "first") + " " +
                               CurveType(6, "other") + " " + CurveType(5, "second") +
                               "] /WizardTypeArray [A]]"));
  // Loading replaces the two types present from the start: the count is 3 afterwards, not 5.
  curves_->LoadCurveTypes(file);
  ASSERT_EQ(curves_->GetCurveTypeCount(), 3);
  EXPECT_EQ(curves_->GetCurveTypeCaptionByID(5), "second");
  EXPECT_EQ(curves_->GetXDimCaptionByID(5), "X second");
  // IndexOfCurveType finds the first type of an ID, whereas the look-ups by ID find the last. For
  // ID 5 the index 0 therefore leads to "first", although GetCurveTypeCaptionByID answers
  // "second".
  EXPECT_EQ(curves_->IndexOfCurveType(5), 0);
  EXPECT_EQ(curves_->GetCurveTypeCaption(0), "first");
  // An ID that no type has gets a neutral answer from each look-up ("Unknown", an empty text, 0 or
  // -1), whereas an index past the end raises an error.
  EXPECT_EQ(curves_->GetCurveTypeCaptionByID(7), "Unknown");
  EXPECT_EQ(curves_->GetXDimCaptionByID(7), "");
  EXPECT_EQ(curves_->GetYDimCaptionByID(7), "");
  EXPECT_EQ(curves_->GetManualWizardTypeByID(7), 0);
  EXPECT_EQ(curves_->GetDataTypeSizeByID(7), 0);
  EXPECT_EQ(curves_->IndexOfCurveType(7), -1);
  EXPECT_EQ(ErrorOf([&] { curves_->GetCurveTypeCaption(3); }),
            "TCurveManager: curve type index 3 out of bounds");
}

TEST_F(CurveManagerTest, TheCaptionOfATypeCodeIsTheFirstNotReadFromAFile) {
  EXPECT_EQ(curves_->GetWizardCaption(0x0101), "Manual");  // FromFileTime, then ManualTime
  EXPECT_EQ(curves_->GetWizardCaption(0x1101), "Manual");  // FromFileInc, then ManualInc
  EXPECT_EQ(curves_->GetWizardCaption(0x0301), "Sine");
  EXPECT_EQ(curves_->GetWizardCaption(0x7701), "Unknown");

  // With only the file generator present, its caption has to serve for the code. As soon as
  // ManualTime joins with the same code 0x0101, its caption wins, although it was registered
  // later.
  manager_of_test_.RegisterCurveWizard(std::make_unique<TManualWizard>(Types(), "FromFileTime"));
  EXPECT_EQ(manager_of_test_.GetWizardCaption(0x0101), "FromFile...");
  manager_of_test_.RegisterCurveWizard(std::make_unique<TManualWizard>(Types(), "ManualTime"));
  EXPECT_EQ(manager_of_test_.GetWizardCaption(0x0101), "Manual");
}

TEST_F(CurveManagerTest, AManualWizardNobodyRegisteredGivesTypeCodeZero) {
  TCurveTypeFile file(TypeFile("[D /CurveTypeArray [A " + CurveType(5, "first") + "]]"));
  // The type names 'ManualTime' as its manual generator, but this manager has no generators, so
  // the name leads nowhere and both look-ups give 0 instead of raising an error.
  manager_of_test_.LoadCurveTypes(file);
  EXPECT_EQ(manager_of_test_.GetManualWizardType(0), 0);
  EXPECT_EQ(manager_of_test_.GetManualWizardTypeByID(5), 0);
}

TEST_F(CurveManagerTest, AMissingTypeFileIsShownOnceAndEveryGeneratorKeepsItsName) {
  TCurveTypeFile file(ProgramPath(folder_.Path("missing.stx")));
  // Both calls get the same file object. Together they show a single box, not one for each call or
  // for each of the 14 generators.
  RegisterCurveWizards(manager_of_test_, file);
  manager_of_test_.LoadCurveTypes(file);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("missing.stx"), std::string::npos) << boxes_[0];
  ASSERT_EQ(manager_of_test_.GetWizardCount(), 14);
  EXPECT_EQ(manager_of_test_.GetWizard(5).Name(), "FromFileTime");
  // Without its definition a generator is still registered and found by name, but it has type code
  // 0 and no parameters.
  EXPECT_EQ(manager_of_test_.GetWizard(5).TypeCode(), 0);
  EXPECT_EQ(manager_of_test_.GetWizard(5).GetParameterCount(), 0);
  EXPECT_EQ(manager_of_test_.GetCurveTypeCount(), 0);
  EXPECT_EQ(manager_of_test_.GetCurveTypeCaptionByID(11), "Unknown");
}

TEST_F(CurveManagerTest, AFileWithoutGeneratorDefinitionsIsShownOnceAndItsTypesLoad) {
  // The only generator definition has no name, so it fits none of the 14 generators. The curve
  // types stand in their own array and load regardless.
  TCurveTypeFile file(TypeFile("[D /CurveTypeArray [A " + CurveType(5, "first") +
                               "] /WizardTypeArray [A [D /Caption 'nameless']]]"));
  RegisterCurveWizards(manager_of_test_, file);
  manager_of_test_.LoadCurveTypes(file);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(manager_of_test_.GetWizardCount(), 14);
  EXPECT_EQ(manager_of_test_.GetCurveTypeCount(), 1);
}

TEST_F(CurveManagerTest, ABrokenDefinitionIsShownForItsGeneratorAlone) {
  // One generator is defined and has a faulty parameter; the other 13 have no definition at all,
  // yet a single box appears. Caption and ID of the faulty one are still used: ID 3 gives the code
  // 3 * 256 + 1 = 0x0301.
  TCurveTypeFile file(TypeFile(
      "[D /CurveTypeArray [A] /WizardTypeArray [A [D /Name 'SinPosTime' /Caption 'Sine' /ID 3 "
      "/Parameters [A [D /Name 'T' /Caption 'T' /ParUUID 4 /DefaultValue 1 /MinValue 0.0 "
      "/MaxValue 1.0]] /UserInfo [A]]]]"));
  RegisterCurveWizards(manager_of_test_, file);
  ASSERT_EQ(boxes_.size(), 1u);  // DefaultValue is no real
  EXPECT_EQ(manager_of_test_.FindWizard("SinPosTime")->Caption(), "Sine");
  EXPECT_EQ(manager_of_test_.FindWizard("SinPosTime")->TypeCode(), 0x0301);
}

TEST_F(CurveManagerTest, ACurveTypeOutsideItsRangesLeavesNoTypes) {
  const std::string good = CurveType(5, "good");
  // In turn: entries missing, a data size above and below its range, an ID of 2^24 and one below
  // zero, and a number among the generator names.
  const std::string cases[] = {
      "[D /ID 5]",
      CurveType(5, "bad", 9),
      CurveType(5, "bad", 0),
      CurveType(16777216, "bad"),
      CurveType(-1, "bad"),
      CurveType(5, "bad", 4, "'SinPosTime' 7"),
  };
  for (const std::string& bad : cases) {
    boxes_.clear();
    // The good type comes first, so a count of 0 shows that one bad entry discards the types read
    // before it too.
    TCurveTypeFile file(TypeFile("[D /CurveTypeArray [A " + good + " " + bad + "]]"));
    TCurveManager manager;
    manager.LoadCurveTypes(file);
    EXPECT_EQ(manager.GetCurveTypeCount(), 0) << bad;
    EXPECT_EQ(boxes_.size(), 1u) << bad;
  }
}

TEST_F(CurveManagerTest, ABrokenInformationFileLeavesNoVersion) {
  // The version is written as a string, not as a number, so it is refused and CurveVersion stays
  // without a value.
  folder_.WriteFile("CurveInfo.stx", "[D /ActualVersion '3']");
  TCurveManager manager;
  manager.LoadCurveInfo(ProgramPath(folder_.Path("CurveInfo.stx")));
  EXPECT_FALSE(manager.CurveVersion());
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(CurveManagerTest, CurveEntriesGetTheInstalledViewFactory) {
  // No factory is installed yet, so the entry has none. Curves made after SetCurveViewFactory,
  // whether new or loaded, point to the factory that the manager owns.
  EXPECT_EQ(NewCurve()->ModelItem().ViewFactory(), nullptr);
  class TCurveViews : public TApplicationViewFactory {
   protected:
    std::unique_ptr<TApplicationView> CreateView() override { return nullptr; }
  };
  curves_->SetCurveViewFactory(std::make_unique<TCurveViews>());
  EXPECT_NE(curves_->CurveViewFactory(), nullptr);
  EXPECT_EQ(NewCurve()->ModelItem().ViewFactory(), curves_->CurveViewFactory());
  EXPECT_EQ(Lift()->ModelItem().ViewFactory(), curves_->CurveViewFactory());
}

TEST_F(CurveManagerTest, ACurveHasOneSetpointTableWindowUntilItCloses) {
  const std::unique_ptr<TCurve> first = NewCurve();
  const std::unique_ptr<TCurve> second = NewCurve();
  EXPECT_EQ(ErrorOf([&] { curves_->GetDataWindow(nullptr, *first); }),
            "TCurveManager.GetDataWindow: no setpoint table window installed");
  TForm owner{nullptr};
  std::vector<TForm*> made;
  // Counts the calls by storing each window made. The second request for a curve must return the
  // window it already has and so add nothing to made.
  curves_->SetDataWindowFactory([&](TComponent* window_owner) {
    made.push_back(new TForm(window_owner));
    return made.back();
  });
  TForm& window = curves_->GetDataWindow(&owner, *first);
  EXPECT_EQ(window.Owner(), &owner);
  EXPECT_EQ(&curves_->GetDataWindow(&owner, *first), &window);
  EXPECT_NE(&curves_->GetDataWindow(&owner, *second), &window);
  curves_->RemoveDataWindow(window);
  EXPECT_NE(&curves_->GetDataWindow(&owner, *first), &window);
  // One window for first, one for second, and another for first after RemoveDataWindow ended the
  // link to its old window.
  EXPECT_EQ(made.size(), 3u);
}

}  // namespace
}  // namespace tav
