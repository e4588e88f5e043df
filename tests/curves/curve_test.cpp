/*
 * Exercises TCurve: how its info record and setpoints are opened, changed, converted through units
 * and saved. Curves come empty from NewCurve, with five setpoints from Lift, or out of a
 * dictionary written as text and opened by OpenCurve. Raw values are whole steps of a unit, such
 * as 12500 for 12.5 mm, while the scaled getters and setters work in SI. Several tests clear the
 * modified flag first, because an opened curve starts out marked.
 */
#include <gtest/gtest.h>

#include <string>

#include "curves/data/ruv_data_type_list.h"
#include "device/model/model_item.h"
#include "runtime/exception.h"
#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

class CurveTest : public test::CurveFixture {
 protected:
  // The stored lift curve with the info record and setpoints given.
  static std::string Stored(const std::string& info, const std::string& setpoints,
                            int version = 3) {
    return "[D /Header [D /Type 0 /Version " + std::to_string(version) +
           " /Name 'Lift 3'] /Data [D /Info [D " + info + "] /Data [A " + setpoints + "]]]";
  }
  // The part must occur in the text: find would otherwise give npos and replace would throw
  // std::out_of_range. Just the first occurrence is exchanged.
  static std::string Replaced(std::string text, const std::string& part,
                              const std::string& by) {
    return text.replace(text.find(part), part.size(), by);
  }
  // The defaults fit an array of five setpoints of up to four bytes each. Downloaded is left out,
  // so this record has 17 keys and not the 18 of a new curve.
  static std::string Info(int setpoints = 5, int size = 4) {
    return "/DataOffset 70 /ObjType 2819 /NoOfSetPoints " + std::to_string(setpoints) +
           " /DataTypeSize " + std::to_string(size) +
           " /CurveName 'Lift 3' /ID 3 /XLength 200000 /XDimUUID 4 /YDimUUID 5 "
           "/WizardType 1025 /WizardPar1 0 /WizardPar2 100000 /WizardPar3 1000000 "
           "/WizardPar4 1000 /WizardPar5 1000 /WizardPar6 0 /WizardPar7 0";
  }


  // The text that opening a stored curve raises, empty when it opens.
  std::string OpenError(const std::string& stored) {
    return ErrorOf([&] { OpenCurve(stored); });
  }
};

TEST_F(CurveTest, ANewCurveHoldsEveryInfoKeyEmptyAndShowsTheUnmodifiedImage) {
  const auto curve = NewCurve();
  const TSLDictionary& info = curve->InfoRecord();
  // Ten keys up to WizardType, then WizardPar1 to WizardPar7 and Downloaded make 18. The ASSERT
  // ends the test before NameAt is asked for a position that is not there.
  ASSERT_EQ(info.GetCount(), 18);
  EXPECT_EQ(info.NameAt(0), "DataOffset");
  EXPECT_EQ(info.NameAt(4), "CurveName");
  EXPECT_EQ(info.NameAt(16), "WizardPar7");
  EXPECT_EQ(info.NameAt(17), "Downloaded");
  EXPECT_EQ(curve->GetCurveName(), "");
  EXPECT_EQ(curve->GetXDimUUID(), 0);
  EXPECT_FALSE(curve->GetDownloaded());
  EXPECT_EQ(curve->Version(), 3);
  EXPECT_EQ(curve->GetTypeName(), "CurveObject");
  EXPECT_FALSE(curve->Modified());
  EXPECT_FALSE(curve->Changed());
  EXPECT_EQ(curve->ModelItem().ImageIndex(), 18);
  EXPECT_EQ(curve->ModelItem().DataObject(), curve.get());
}

TEST_F(CurveTest, OnlyAnotherNameOrIDMarksTheCurve) {
  const auto curve = NewCurve();
  curve->SetName("");
  curve->SetID(0);
  EXPECT_FALSE(curve->Modified());
  EXPECT_EQ(curve->ModelItem().ImageIndex(), 18);

  curve->SetName("Cam");
  EXPECT_TRUE(curve->Modified());
  EXPECT_TRUE(curve->Changed());
  EXPECT_EQ(curve->ModelItem().ImageIndex(), 27);
  EXPECT_EQ(curve->ModelItem().Caption(), "Cam");

  // A second curve is needed, since the name has already marked the first and would hide whether
  // the ID does so too.
  const auto other = NewCurve();
  other->SetID(5);
  EXPECT_TRUE(other->Modified());
  EXPECT_EQ(other->ModelItem().ImageIndex(), 27);
}

TEST_F(CurveTest, RawSettersNeverMark) {
  const auto curve = NewCurve();
  // An empty curve has no index 0 for SetRawData, so it gets one setpoint first.
  curve->AddRawValue(1);
  const auto lift = Lift();
  for (TCurve* each : {curve.get(), lift.get()}) {
    each->SetModified(false);
    const bool changed = each->Changed();
    each->SetRawData(0, 7);
    // The index counts from 0, so 6 reaches WizardPar7, the last parameter.
    each->SetRawWizardPar(6, 9);
    each->SetRawWizardPar(7, 9);  // no such parameter: nothing
    EXPECT_FALSE(each->Modified());
    EXPECT_EQ(each->Changed(), changed);
    EXPECT_EQ(each->ModelItem().ImageIndex(), 18);
    EXPECT_EQ(each->GetRawData(0), 7);
    EXPECT_EQ(each->GetRawWizardPar(6), 9);
  }
}

TEST_F(CurveTest, ChangesOfSetpointsMarkAndFollowTheCount) {
  const auto curve = Lift();
  curve->SetModified(false);
  curve->AddValue(0.2);
  EXPECT_EQ(curve->GetNoOfSetPoints(), 6);
  EXPECT_EQ(curve->GetLastRawValue(), 200000);
  EXPECT_TRUE(curve->Modified());
  // The insert makes seven setpoints and the delete takes the former first one, now at index 1,
  // which leaves six with -5 in front.
  curve->InsertRawValue(0, -5);
  curve->DeleteValue(1);
  EXPECT_EQ(curve->GetNoOfSetPoints(), 6);
  EXPECT_EQ(curve->GetFirstRawValue(), -5);
  curve->SetData(1, 0.0125005);  // on the raw step of a micrometre
  EXPECT_EQ(curve->GetRawData(1), 12500);
  EXPECT_EQ(curve->GetDataString(1, usMetric), "12.5");
  curve->ClearData();
  EXPECT_EQ(curve->GetNoOfSetPoints(), 0);
}

// Lift has five setpoints, so 0 to 4 are valid and 5 is the first index past them. The raw setter
// raises the same text as the scaled one.
TEST_F(CurveTest, IndexesOutsideTheSetpointsRaiseTheirTexts) {
  const auto curve = Lift();
  EXPECT_EQ(ErrorOf([&] { curve->GetRawData(5); }), "TCurve.GetData: index out of bounds.");
  EXPECT_EQ(ErrorOf([&] { curve->SetRawData(-1, 0); }), "TCurve.SetData: index out of bounds.");
  EXPECT_EQ(ErrorOf([&] { curve->SetData(5, 0); }), "TCurve.SetData: index out of bounds.");
  EXPECT_EQ(ErrorOf([&] { curve->GetDataString(5, usSI); }),
            "TCurve.GetDataString: index out of bounds.");
}

TEST_F(CurveTest, AStoredCurveOpensMarkedWithItsRecordAndSetpoints) {
  const auto curve = Lift();
  EXPECT_EQ(curve->Name(), "Lift 3");
  EXPECT_EQ(curve->ModelItem().Caption(), "Lift 3");
  EXPECT_TRUE(curve->Modified());
  EXPECT_TRUE(curve->Changed());
  EXPECT_EQ(curve->ModelItem().ImageIndex(), 27);
  EXPECT_TRUE(curve->GetDownloaded());
  // ObjType 2819 is 11 * 256 + 3, and the type ID is its high byte.
  EXPECT_EQ(curve->GetCurveTypeID(), 11);
  EXPECT_DOUBLE_EQ(curve->GetXLength(), 0.2);
  // Five setpoints leave four intervals, so the 0.2 s are cut into steps of 0.05 s.
  EXPECT_DOUBLE_EQ(curve->GetXStep(), 0.05);
  EXPECT_DOUBLE_EQ(curve->GetWizardPar(2), 1.0);  // the speed, through its unit
  EXPECT_EQ(curve->GetWizardCaption(), "Point to point");
  EXPECT_EQ(curve->GetYUnitCaption(usMetric), "mm");
  double max = 0, min = 0;
  // The maximum is the first argument; both are doubles, so swapped arguments would still compile.
  curve->GetMinMax(max, min);
  EXPECT_DOUBLE_EQ(max, 0.1);
  EXPECT_DOUBLE_EQ(min, 0.0);
}

// Downloaded may be absent and is then added as the 18th key, whereas a missing DataOffset makes
// the opening fail.
TEST_F(CurveTest, ARecordWithoutDownloadedGetsItFalse) {
  const auto curve = OpenCurve(Stored(Info(2), "1 2"));
  EXPECT_FALSE(curve->GetDownloaded());
  EXPECT_EQ(curve->InfoRecord().GetCount(), 18);
}

TEST_F(CurveTest, SavedDictionariesOpenAnEqualCurve) {
  const auto curve = Lift();
  TSLDictionary header, data;
  curve->SaveInfo(header);
  curve->SaveData(data);
  EXPECT_EQ(header.GetInteger("Type"), 0);
  EXPECT_EQ(header.GetInteger("Version"), 3);
  EXPECT_EQ(header.GetString("Name"), "Lift 3");
  // The saved record has to be an object of its own, or a later change to the curve would reach
  // into the dictionary already saved.
  EXPECT_NE(data.GetObjWithName("Info"), &curve->InfoRecord());
  const TCurve copy(manager_.Model(), header, data);
  EXPECT_TRUE(copy.InfoRecord().IsEqual(&curve->InfoRecord()));
  EXPECT_EQ(copy.GetNoOfSetPoints(), 5);
  EXPECT_EQ(copy.GetRawData(3), 87500);
}

TEST_F(CurveTest, AnotherVersionIsRefusedBeforeAnythingIsMade) {
  EXPECT_EQ(OpenError(Stored(Info(), "0 12500 50000 87500 100000", 2)),
            "TCurve.CreateOpen: unknown type or version!");
  // The right digit stored as a string still counts as an unknown version. The empty Data raises
  // no text of its own, which shows that the version is looked at first.
  EXPECT_EQ(OpenError("[D /Header [D /Version '3'] /Data [D]]"),
            "TCurve.CreateOpen: unknown type or version!");
  curves_->LoadCurveInfo(ProgramFile("missing.stx"));  // keeps the version it has
  EXPECT_EQ(OpenError(Stored(Info(), "0 12500 50000 87500 100000")), "");
}

TEST_F(CurveTest, CurveDataFromOutsideIsCheckedBeforeUse) {
  struct Case {
    std::string stored;
    std::string key;
  };
  const std::string setpoints = "0 12500 50000 87500 100000";
  // Each row breaks one rule and names the key expected in the text. The count must equal the
  // length of the array, sizes 0 and 9 are refused, and every setpoint must fit the size. 65536 is
  // one more than 16 bits hold, 4294967296 one more than 32 bits hold.
  const Case cases[] = {
      {"[D /Header [D /Version 3] /Data [D /Data [A]]]", "Info"},
      {"[D /Header [D /Version 3] /Data [D /Info [A] /Data [A]]]", "Info"},
      {"[D /Header [D /Version 3] /Data [D /Info [D " + Info() + "]]]", "Data"},
      {"[D /Header [D /Version 3] /Data [D /Info [D " + Info() + "] /Data [B 1]]]", "Data"},
      {Stored(Info(), "0 12500 50000 87500 '100000'"), "Data"},
      {Stored(Info(4), setpoints), "NoOfSetPoints"},
      {Stored(Info(5, 0), setpoints), "DataTypeSize"},
      {Stored(Info(5, 9), setpoints), "DataTypeSize"},
      {Stored(Info(5, 2), setpoints), "Data"},  // 87500 is wider than two bytes
      {Stored(Info() + " /Downloaded 1", setpoints), "Downloaded"},
      {Stored("/ObjType 2819", setpoints), "DataOffset"},
      {Stored(Replaced(Info(), "/DataOffset 70", "/DataOffset 65536"), setpoints), "DataOffset"},
      {Stored(Replaced(Info(), "/XLength 200000", "/XLength 4294967296"), setpoints), "XLength"},
      {Stored(Replaced(Info(), "'Lift 3'", "3"), setpoints), "CurveName"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenError(c.stored), "TCurve.CreateOpen: invalid curve data (" + c.key + ")")
        << c.stored;
  }
  // Negative values within the width pass, as do two bytes of 65535.
  EXPECT_EQ(OpenError(Stored(Info(3, 2), "-32768 65535 0")), "");
}

TEST_F(CurveTest, ValueAtInterpolatesRoundingHalvesToEven) {
  // Three setpoints make two intervals, so a quarter of the length is the middle of the first one:
  // 0 and 5 give 2.5, which goes to the even 2.
  const auto curve = OpenCurve(Stored(Info(3), "0 5 6"));
  const double length = curve->GetXLength();
  EXPECT_EQ(curve->ValueAt(0), 0);
  EXPECT_EQ(curve->ValueAt(length / 4), 2);  // 2.5
  EXPECT_EQ(curve->ValueAt(length / 8), 1);  // 1.25
  EXPECT_EQ(curve->ValueAt(length), 6);
  EXPECT_EQ(curve->ValueAt(7.0), 6);
  // Here 1.5 goes up to 2, while 2.5 above went down to 2. Rounding halves up, or cutting them
  // off, would fail one of the two.
  const auto rising = OpenCurve(Stored(Info(3), "0 3 6"));
  EXPECT_EQ(rising->ValueAt(length / 4), 2);  // 1.5
}

TEST_F(CurveTest, ValueAtOfAZeroLengthGivesTheLastSetpoint) {
  const auto curve = OpenCurve(Stored(Info(2), "4 9"));
  // Without a length there is no fraction of the way to interpolate by, so position 0 already
  // counts as the end and gives 9, not 4.
  curve->SetXLength(0);
  EXPECT_EQ(curve->ValueAt(0), 9);
}

TEST_F(CurveTest, OneSetpointIsNoCurveForTheStep) {
  const auto curve = OpenCurve(Stored(Info(1), "4"));
  // The step is the length over the count less one, which would divide by zero here.
  EXPECT_EQ(ErrorOf([&] { curve->GetXStep(); }), "Invalid curve");
}

TEST_F(CurveTest, ALengthOfTheSameRawValueMarksNothing) {
  const auto curve = Lift();
  curve->SetModified(false);
  // 0.2000004 s is 200000.4 raw steps and rounds to the 200000 already held.
  curve->SetXLength(0.2000004);
  EXPECT_FALSE(curve->Modified());
  curve->SetXLength(0.3);
  EXPECT_TRUE(curve->Modified());
  EXPECT_EQ(curve->InfoRecord().GetInteger("XLength"), 300000);
}

TEST_F(CurveTest, AUnitTheDriveLacksFailsEveryConversion) {
  const auto curve = NewCurve();
  curve->AddRawValue(1);
  // Setting the unknown unit raises nothing; the conversion does. The setpoint added before makes
  // index 0 valid, so the unit is what fails.
  curve->SetYDimUUID(99);
  EXPECT_EQ(ErrorOf([&] { curve->GetData(0); }), "Unit with UUID 99 not found");
}

TEST_F(CurveTest, ResetToManualTakesTheManualGeneratorOverTheLength) {
  const auto curve = Lift();
  EXPECT_FALSE(curve->IsManual());
  // Type 1025 (0x0401) becomes 0x0101. The raw length of 200000 goes into the first parameter and
  // the second is set to 0.
  curve->ResetToManual();
  EXPECT_TRUE(curve->IsManual());
  EXPECT_EQ(curve->GetWizardType(), 0x0101);
  EXPECT_EQ(curve->GetRawWizardPar(0), 200000);
  EXPECT_EQ(curve->GetRawWizardPar(1), 0);
  EXPECT_EQ(curve->GetWizardCaption(), "Manual");
}

TEST_F(CurveTest, AJoinedCurveStartsFromTheFirstCurvesTypeMadeByHand) {
  const auto first = Lift();
  const auto joined = NewCurve();
  // Object type and data size come from the first curve, but its name and its ID 3 do not. The 0.4
  // s are kept as 400000 in the first parameter.
  joined->InitJoined(*first, 9, 0.4);
  EXPECT_EQ(joined->Name(), "Joined Curve");
  EXPECT_EQ(joined->GetCurveName(), "Joined Curve");
  EXPECT_EQ(joined->GetID(), 1);
  EXPECT_EQ(joined->GetNoOfSetPoints(), 9);
  EXPECT_EQ(joined->GetObjType(), 2819);
  EXPECT_EQ(joined->GetDataTypeSize(), 4);
  EXPECT_EQ(joined->GetWizardType(), 0x0101);
  EXPECT_EQ(joined->GetRawWizardPar(0), 400000);
}

TEST_F(CurveTest, ADataTypeRegistersOnce) {
  TRuvDataTypeList types;
  types.RegisterDataType<TCurve>();
  EXPECT_EQ(ErrorOf([&] { types.RegisterDataType<TCurve>(); }), "RuvDataType already registered");
}

}  // namespace
}  // namespace tav
