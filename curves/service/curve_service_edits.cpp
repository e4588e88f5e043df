// The curve service's operations through the curve wizard: new, joined and edited curves.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/data/setpoint_file.h"
#include "curves/forms/wizard_form.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "curves/wizards/curve_wizard.h"
#include "data/modules/module_service.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
// Used by EditProperties when the drive's description gives no number of curves.
constexpr int32_t kDefaultMaxCurveID = 100;

std::string OrdinalEnding(int32_t number) {
  switch (number) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// The part of a joined curve that one curve gives.
struct TSegment {
  // Borrowed from the caller's list, which must outlive the join.
  const TCurve* Curve;
  int64_t Offset;  // raw, added to each of its setpoints
};

// Changes of the lists between these redraw the connected windows once.
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TServiceProvider& provider) : provider_(provider) {
    provider_.BeginUpdate();
  }
  // Runs on each way out of the scope, an exception included, so that no update stays open.
  ~TUpdateBracket() { provider_.EndOfUpdate(); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

 private:
  TServiceProvider& provider_;
};
}  // namespace

std::unique_ptr<TCurve> TCurveService::MakeCurve() const {
  auto curve = std::make_unique<TCurve>(Device().Manager().Model());
  curve->SetUnitService(unit_service_);
  return curve;
}

// Shows the wizard form, then builds the curve from its answers. The curve joins the edit list
// only as the last step, so a cancel or an exception leaves the list as it was and the unfinished
// curve is freed.
TCurve* TCurveService::NewCurve() {
  try {
    // The form is shared by the three operations, so each sets both modes anew before Prepare.
    WizardForm->NewMode = true;
    WizardForm->JoinMode = false;
    WizardForm->Prepare(nullptr, *unit_service_, *module_service_);
    if (WizardForm->ShowModal() != mrOk) return nullptr;
    std::unique_ptr<TCurve> curve = MakeCurve();
    curve->SetName(WizardForm->GetCurveName());
    curve->SetCurveName(WizardForm->GetCurveName());
    const TCurveWizard& wizard = WizardForm->GetWizard();
    const int32_t type_id = WizardForm->GetCurveTypeID();
    const int32_t y_uuid = WizardForm->GetYDimUUID();
    int32_t points = WizardForm->GetNoOfSetPoints();
    if (wizard.ReadsValueFile()) {
      // When the file does not exist the curve gets two set points of 0.
      std::vector<int64_t> setpoints = {0, 0};
      if (FileExists(WizardForm->FileName())) {
        setpoints = ReadSetpointFile(WizardForm->FileName(), RequireUnit(unit_service_, y_uuid),
                                     CurrentUnitSystem());
      }
      for (int64_t raw : setpoints) curve->AddRawValue(raw);
      // The values read decide the number of set points, replacing the number entered in the form.
      points = static_cast<int32_t>(setpoints.size());
    }
    curve->SetDataTypeSize(CurveManager->GetDataTypeSizeByID(type_id));
    curve->ApplyWizard(wizard, WizardForm->GetCurveID(), points, type_id,
                       WizardForm->GetXDimUUID(), y_uuid, true);
    // Taken before the move below; the curve stays at its address when its ownership passes to the
    // list.
    TCurve& made = *curve;
    const TUpdateBracket update(provider_);
    InsertEditCurve(std::move(curve), GetHelpCurveCount());
    return &made;
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
    return nullptr;
  }
}

// Works in three stages: it settles an offset for each segment, proposes a number of points to the
// wizard form, then samples the segments at the number the user confirmed. The source curves are
// only read. Fewer than two curves do nothing.
void TCurveService::JoinCurves(const std::vector<const TCurve*>& curves) {
  if (curves.size() < 2) return;
  try {
    const int32_t type_id = curves.front()->GetCurveTypeID();
    if (std::any_of(curves.begin(), curves.end(),
                    [type_id](const TCurve* curve) { return curve->GetCurveTypeID() != type_id; })) {
      AskMessageDlg("Impossible to join curves of different types!", mtError, mbOK);
      return;
    }
    // The finest step among the curves becomes the step of the joined one, so that no segment is
    // sampled more coarsely, unless the limit on set points forces it.
    double step = curves.front()->GetXStep();
    double total = 0;
    std::vector<TSegment> segments;
    for (const TCurve* curve : curves) {
      step = std::min(step, curve->GetXStep());
      total += curve->GetXLength();
      int64_t offset = 0;
      if (!segments.empty()) {
        const auto k = static_cast<int32_t>(segments.size());
        // The end includes the segment's own offset, so offsets add up. If the first segment ends
        // at 500 and the second runs from 0 to 300, the second gets 500 and ends at 800; a third
        // starting at 100 then gets 700.
        const int64_t end = segments.back().Curve->GetLastRawValue() + segments.back().Offset;
        if (curve->GetFirstRawValue() != end) {
          const int answer = AskMessageDlg(
              "End point of " + std::to_string(k) + OrdinalEnding(k) + " segment and start point of " +
                  std::to_string(k + 1) + OrdinalEnding(k + 1) + " segment are not the same.\r" +
                  "Do you want to automatically add an offset to segment " + std::to_string(k + 1) +
                  " so that they fit together?",
              mtWarning, mbYesNoCancel);
          if (answer == mrCancel) return;
          // Answering no keeps the offset at 0, and the joined curve jumps at this place.
          if (answer == mrYes) offset = end - curve->GetFirstRawValue();
        }
      }
      segments.push_back({curve, offset});
    }
    const auto count = static_cast<double>(curves.size());
    // Ensures at least one interval per curve: a total of 10 with step 4 rounds to 2 intervals,
    // too few for 3 curves, so the step becomes 10 / 3.
    if (std::nearbyint(total / step) < count) step = total / count;
    // One point more than intervals: 300 at step 0.5 gives 601. The limit is applied in double,
    // before the cast, so a huge quotient cannot overflow the integer.
    const auto points = static_cast<int32_t>(
        std::min<double>(std::nearbyint(total / step) + 1, kMaxSetpoints));

    std::unique_ptr<TCurve> joined = MakeCurve();
    joined->InitJoined(*curves.front(), points, total);
    WizardForm->NewMode = false;
    WizardForm->JoinMode = true;
    WizardForm->Prepare(joined.get(), *unit_service_, *module_service_);
    if (WizardForm->ShowModal() != mrOk) return;
    joined->SetName(WizardForm->GetCurveName());
    joined->SetCurveName(WizardForm->GetCurveName());
    // Read again, as the user may have changed the proposed number.
    const int32_t n = WizardForm->GetNoOfSetPoints();
    joined->ApplyWizard(WizardForm->GetWizard(), WizardForm->GetCurveID(), n, type_id,
                        WizardForm->GetXDimUUID(), WizardForm->GetYDimUUID(), true);
    size_t segment = 0;
    double segment_start = 0;
    // Leaves out the last point, which is set after the loop. With n = 1 the body does not run, so
    // n - 1 is not used as a zero divisor.
    for (int32_t c = 0; c + 1 < n; ++c) {
      const double x = total * c / (n - 1);
      // Moves on only when x lies past the segment's end, so a joint belongs to the earlier
      // segment. With lengths 100 and 200 and n = 4, x = 100 reads the first at 100, and x = 200
      // the second at 100. The loop can skip several short segments, and its first test stops it
      // at the last one.
      while (segment + 1 < segments.size() &&
             x > segment_start + segments[segment].Curve->GetXLength()) {
        segment_start += segments[segment].Curve->GetXLength();
        ++segment;
      }
      const TSegment& part = segments[segment];
      joined->SetRawData(c, part.Curve->ValueAt(x - segment_start) + part.Offset);
    }
    // Taken straight from the last segment's end value, so rounding in x cannot shift the end
    // point.
    joined->SetRawData(n - 1, segments.back().Curve->GetLastRawValue() + segments.back().Offset);
    const TUpdateBracket update(provider_);
    InsertEditCurve(std::move(joined), GetHelpCurveCount());
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
  }
}

// Changes the curve in place, so it keeps its position in its list. Nothing is changed before the
// user confirms.
void TCurveService::EditProperties(TCurve& curve) {
  try {
    const TSLDictionary* memory = CurveMemoryInfo();
    const int max_id = memory && memory->Exists("MaxNumberOfCurves")
                           ? static_cast<int>(memory->GetInteger("MaxNumberOfCurves"))
                           : kDefaultMaxCurveID;
    WizardForm->NewMode = false;
    WizardForm->JoinMode = false;
    WizardForm->CurveIDEdt->SetRange(1, max_id);
    WizardForm->Label10->SetCaption("Curve ID (1.." + std::to_string(max_id) + ")");
    WizardForm->Prepare(&curve, *unit_service_, *module_service_);
    if (WizardForm->ShowModal() != mrOk) return;
    const TCurveWizard& wizard = WizardForm->GetWizard();
    // Opened after the dialog closes, so that connected windows are not held back while it is
    // shown.
    const TUpdateBracket update(provider_);
    curve.SetName(WizardForm->GetCurveName());
    curve.SetCurveName(WizardForm->GetCurveName());
    // The last argument is worked out before the call changes the curve: it is true when the
    // wizard chosen differs from the type the curve had.
    curve.ApplyWizard(wizard, WizardForm->GetCurveID(), WizardForm->GetNoOfSetPoints(),
                      WizardForm->GetCurveTypeID(), WizardForm->GetXDimUUID(),
                      WizardForm->GetYDimUUID(),
                      curve.GetManualWizardType() != wizard.TypeCode());
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
  }
}

}  // namespace tav
