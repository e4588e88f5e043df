#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "curves/types/curve_type.h"
#include "device/views/application_view_factory.h"

namespace tav {

class TComponent;
class TCurve;
class TCurveTypeFile;
class TCurveWizard;
class TForm;

// What the curves of every drive share: the registered setpoint generators, the curve types of
// the curve type file, the curve version of the curve information file and the view factory of
// curve entries, and the open setpoint table windows. Made once at start. GUI thread only.
class TCurveManager {
 public:
  TCurveManager();
  ~TCurveManager();
  TCurveManager(const TCurveManager&) = delete;
  TCurveManager& operator=(const TCurveManager&) = delete;

  // Generators, in registration order. A name registered already, in any letter case, raises
  // "TCurveManager.RegisterCurveWizard: curve wizard already registered".
  void RegisterCurveWizard(std::unique_ptr<TCurveWizard> wizard);
  int32_t GetWizardCount() const { return static_cast<int32_t>(wizards_.size()); }
  // Outside the registrations raises "TCurveManager.GetWizard: Index out of bound.".
  TCurveWizard& GetWizard(int32_t index) const;
  TCurveWizard* FindWizard(const std::string& name) const;  // any letter case; nullptr
  TCurveWizard* FindWizardByType(int32_t code) const;       // the first; nullptr
  // The caption of the first generator of the type code whose caption is not "FromFile...",
  // else "FromFile..." when one has the code, else "Unknown".
  std::string GetWizardCaption(int32_t code) const;

  // Curve types by index, in file order; an index outside raises
  // "TCurveManager: curve type index <index> out of bounds".
  int32_t GetCurveTypeCount() const { return static_cast<int32_t>(curve_types_.size()); }
  const std::string& GetCurveTypeCaption(int32_t index) const { return Type(index).Caption; }
  const std::string& GetXDimCaption(int32_t index) const { return Type(index).XDimCaption; }
  const std::string& GetYDimCaption(int32_t index) const { return Type(index).YDimCaption; }
  const std::string& GetDefaultCurveName(int32_t index) const {
    return Type(index).DefaultCurveName;
  }
  int32_t GetCurveTypeID(int32_t index) const { return Type(index).ID; }
  int32_t GetXDimUUID(int32_t index) const { return Type(index).XDimUUID; }
  int32_t GetYDimUUID(int32_t index) const { return Type(index).YDimUUID; }
  // Whether the type offers the generator of that registration name, letter case counting.
  bool IsWizardOfCurveType(const std::string& name, int32_t index) const;
  // The type code of the generator registered as the type's "ManualWizard"; 0 when none is.
  int32_t GetManualWizardType(int32_t index) const;

  // Curve types by ID: of several with the ID the last one in file order counts.
  std::string GetCurveTypeCaptionByID(int32_t id) const;  // "Unknown" without one
  std::string GetXDimCaptionByID(int32_t id) const;       // empty without one
  std::string GetYDimCaptionByID(int32_t id) const;       // empty without one
  int32_t GetManualWizardTypeByID(int32_t id) const;      // 0 without one
  int32_t GetDataTypeSizeByID(int32_t id) const;          // 0 without one
  int32_t IndexOfCurveType(int32_t id) const;             // the first; -1 without one

  // The curve types of the file's "CurveTypeArray". A type that fails its checks is shown in a
  // message box and leaves the manager without curve types.
  void LoadCurveTypes(TCurveTypeFile& file);
  // The curve version of the curve information file's "ActualVersion". A file that cannot be
  // read, or lacks an integer "ActualVersion", is shown in a message box and leaves the manager
  // without curve version.
  void LoadCurveInfo(const std::string& file_name);
  // The version that stored curves must have; none until loaded.
  std::optional<int64_t> CurveVersion() const { return curve_version_; }

  // The view factory of curve entries, which the curve windows install; nullptr until then.
  TApplicationViewFactory* CurveViewFactory() const { return curve_view_factory_.get(); }
  void SetCurveViewFactory(std::unique_ptr<TApplicationViewFactory> factory);

  // Makes a setpoint table window owned by the owner; the curve windows install it.
  using TDataWindowFactory = std::function<TForm*(TComponent* owner)>;
  void SetDataWindowFactory(TDataWindowFactory factory) {
    data_window_factory_ = std::move(factory);
  }
  // The open setpoint table window of the curve, else a new one from the factory, which the
  // caller gives the curve. Without a factory raises "TCurveManager.GetDataWindow: no setpoint
  // table window installed".
  TForm& GetDataWindow(TComponent* owner, const TCurve& curve);
  // A window calls it when it closes or is freed: its curve gets a new window next time.
  void RemoveDataWindow(const TForm& window);

 private:
  const TCurveType& Type(int32_t index) const;
  const TCurveType* TypeByID(int32_t id) const;

  std::vector<std::unique_ptr<TCurveWizard>> wizards_;
  std::vector<TCurveType> curve_types_;
  std::optional<int64_t> curve_version_;
  std::unique_ptr<TApplicationViewFactory> curve_view_factory_;
  TDataWindowFactory data_window_factory_;
  struct TDataWindow {
    const TCurve* Curve;
    TForm* Window;  // owned by its owner
  };
  std::vector<TDataWindow> data_windows_;
};

// The program's curve manager, nullptr until the start-up creates it.
extern TCurveManager* CurveManager;

}  // namespace tav
