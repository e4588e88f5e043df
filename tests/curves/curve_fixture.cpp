/*
 * Sets up an offline drive and a curve manager, and builds curves on the drive's units. Curves
 * start empty or come from stored script objects, given as text or as a file, which both end in
 * OpenStored. The global CurveManager points to the fixture's own manager from construction to
 * destruction.
 */
#include "tests/curves/curve_fixture.h"

#include <fstream>
#include <iterator>

#include "curves/types/curve_type_file.h"
#include "curves/wizards/register_curve_wizards.h"
#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "tests/support/build_paths.h"

namespace tav::test {

CurveFixture::CurveFixture() : curves_(std::make_unique<TCurveManager>()) {
  // The configuration must be on disk before the drive is opened from it.
  folder_.WriteFile("motion.tvk", "[D /Info [D /Type 'Tavrio configuration' /Version 3 "
                                  "/Trees [A [D /TreeName 'Motion_T1_V1']]] /Items [A]]");
  TDevice& device = OpenDrive("DriveOffline", ProgramPath(folder_.Path("motion.tvk")));
  units_ = &dynamic_cast<TUnitService&>(device.GetService("UnitService"));
  CurveManager = curves_.get();
  TCurveTypeFile types(ProgramFile("Archives/CurveCreator.sla/CurveTypes.stx"));
  RegisterCurveWizards(*curves_, types);
  curves_->LoadCurveTypes(types);
  curves_->LoadCurveInfo(ProgramFile("Archives/CurveCreator.sla/CurveInfo.stx"));
}

// Runs while curves_ still exists, so the global never points to a destroyed manager.
CurveFixture::~CurveFixture() { CurveManager = nullptr; }

std::string CurveFixture::ProgramFile(const std::string& name) {
  return ProgramPath(std::string(test::kShippedFilesFolder) + "/" + name);
}

std::unique_ptr<TCurve> CurveFixture::NewCurve() {
  auto curve = std::make_unique<TCurve>(manager_.Model());
  curve->SetUnitService(units_);
  return curve;
}

std::unique_ptr<TCurve> CurveFixture::OpenCurve(const std::string& stored) {
  // The temporary reference keeps the parsed object alive until OpenStored has returned.
  return OpenStored(CurrentStorageManager().StringToObject(stored).Get());
}

std::unique_ptr<TCurve> CurveFixture::OpenCurveFile(const std::string& name) {
  return OpenStored(CurrentStorageManager().GetObjectForReading(DataPath(name))->GetData());
}

std::unique_ptr<TCurve> CurveFixture::OpenStored(TSLObject* stored) {
  auto& parts = As<TSLDictionary>(stored);
  auto curve = std::make_unique<TCurve>(manager_.Model(),
                                        As<TSLDictionary>(parts.GetObjWithName("Header")),
                                        As<TSLDictionary>(parts.GetObjWithName("Data")));
  curve->SetUnitService(units_);
  return curve;
}

std::string CurveFixture::ReadFixture(const std::string& name) {
  // Binary mode keeps line ends as stored. A file that cannot be opened reads as an empty string.
  std::ifstream file(std::string(kTestDataFolder) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string CurveFixture::ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TCurveWizard& CurveFixture::Wizard(const std::string& name) const {
  // The name must be registered, as the result is dereferenced unchecked.
  return *curves_->FindWizard(name);
}

bool CurveFixture::Check(const std::string& name, const std::vector<std::string>& edits,
                         int32_t max_points) const {
  return Wizard(name).CheckParameters(edits, *units_, max_points);
}

}  // namespace tav::test
