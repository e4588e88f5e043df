// Fuzz target: curve data from outside. The first byte chooses what the rest is: (0) the script
// text of a stored curve ([D /Header [D ...] /Data [D /Info [D ...] /Data [A ...]]], or the data
// dictionary alone), opened by CreateOpen and then exported, interpolated and measured; (1) a
// setpoint file; (2) a curve type file, from which the fourteen generators and the curve types
// are loaded, each generator checked with its default values and its setpoints calculated.
// Units are those of the motion drive; every failure must be a program exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "curves/data/curve.h"
#include "curves/data/curve_image.h"
#include "curves/data/curve_units.h"
#include "curves/data/setpoint_file.h"
#include "curves/types/curve_manager.h"
#include "curves/types/curve_type_file.h"
#include "curves/wizards/curve_wizard.h"
#include "curves/wizards/register_curve_wizards.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/stepping.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

// The names must agree with the constructor: "Motion" is the profile given to CreateDevice, and
// "UnitService" is both the name the service class is registered under and the one it is fetched
// by.
const char kSettings[] = R"([D
  /Devices [D /Profiles [D /Motion [D /DeviceType 'Offline'
    /Services [A [D /Name 'UnitService' /Profile 'Services\Units']]]]]
  /Services [D /Units [D /Name 'UnitService']]])";

// One raw value has three scales: with unit 5, raw 25400 is 0.0254 m, 25.4 mm or 1 in. The code
// picks unit 5 by its UUID for setpoint files and for the Y values of generated curves, so that
// entry must stay.
const char kMotionUnits[] = R"([D /Units [A
  [D /UUID 4 /UnitName 'Time' /SICaption 's' /SIOffset 0.0 /SIScale 1.0E-6 /MetricCaption 'ms'
    /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'ms' /ImperialOffset 0.0
    /ImperialScale 0.001]
  [D /UUID 5 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6
    /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'in'
    /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]
  [D /UUID 6 /UnitName 'Speed' /SICaption 'm/s' /SIOffset 0.0 /SIScale 1.0E-6
    /MetricCaption 'mm/s' /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'in/s'
    /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]
  [D /UUID 7 /UnitName 'Acceleration' /SICaption 'm/s^2' /SIOffset 0.0 /SIScale 0.01
    /MetricCaption 'm/s^2' /MetricOffset 0.0 /MetricScale 0.01 /ImperialCaption 'in/s^2'
    /ImperialOffset 0.0 /ImperialScale 0.3937007874015748]
  [D /UUID 8 /UnitName 'Jerk' /SICaption 'm/s^3' /SIOffset 0.0 /SIScale 0.1
    /MetricCaption 'm/s^3' /MetricOffset 0.0 /MetricScale 0.1 /ImperialCaption 'in/s^3'
    /ImperialOffset 0.0 /ImperialScale 3.937007874015748]
  [D /UUID 9 /UnitName 'Increments' /SICaption 'inc' /SIOffset 0.0 /SIScale 1.0
    /MetricCaption 'inc' /MetricOffset 0.0 /MetricScale 1.0 /ImperialCaption 'inc'
    /ImperialOffset 0.0 /ImperialScale 1.0]
  [D /UUID 10 /UnitName 'MasterSpeed' /SICaption 'inc/s' /SIOffset 0.0 /SIScale 1.0
    /MetricCaption 'inc/s' /MetricOffset 0.0 /MetricScale 1.0 /ImperialCaption 'inc/s'
    /ImperialOffset 0.0 /ImperialScale 1.0]
]])";

// An offline motion drive with its units, the program's storage manager and a curve manager
// that knows the curve version, made once.
struct TEnvironment {
  // The order matters: the folder exists before the storage manager is made over it, the settings
  // are filled before the device manager is made from them, and the service class is registered
  // before the device creates its services.
  TEnvironment() {
    // The process id in the folder name keeps fuzzers running side by side from overwriting each
    // other's files.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    folder = (base / ("curve_fuzz_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    // The global keeps the address of a member, which stays valid because the environment is made
    // on the heap and never freed.
    MainScheduler = &scheduler;
    CreateStorageManager(ProgramPath(folder + "/"));
    const TRef<TSLObject> settings_text = DecodeText(kSettings);
    const auto& source = As<TSLDictionary>(settings_text.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    devices = std::make_unique<TDeviceManager>(settings);
    devices->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    TDevice& device = devices->CreateDevice("Drive", "Motion");
    device.CreateServices();
    // The cast to a reference throws if the service has another class, so the pointer is never
    // null once the constructor is done.
    units = &dynamic_cast<TUnitService&>(device.GetService("UnitService"));
    const TRef<TSLObject> module = DecodeText(kMotionUnits);
    units->LoadUnits(As<TSLDictionary>(module.Get()));
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadCurveInfo reads it. Version 3 here matches the default header in UseCurve.
    std::ofstream(folder + "/CurveInfo.stx") << "[D /ActualVersion 3]";
    curve_info = ProgramPath(folder + "/CurveInfo.stx");
    export_file = folder + "/export.txt";
  }

  // The scheduler is shared by all inputs, so each run clears its own ready steps, up to 1000 of
  // them.
  void RunReady() { fuzz::RunReady(scheduler, 1000); }

  std::string folder;
  TKxScheduler scheduler;
  TProgramRegistry settings;
  std::unique_ptr<TDeviceManager> devices;
  // Not owned: the service is obtained from the device that the device manager created.
  TUnitService* units = nullptr;
  std::string curve_info;
  std::string export_file;
};

// Never freed: it must outlive the program's thread-local pools, which go first at exit.
TEnvironment& Environment() {
  static TEnvironment& environment = *new TEnvironment;
  return environment;
}

void UseCurve(TEnvironment& environment, TSLObject* value) {
  if (!Is<TSLDictionary>(value)) return;
  auto& stored = As<TSLDictionary>(value);
  // Used when the text has no header, or one that is not a dictionary, so that bare curve data
  // still reaches the TCurve constructor.
  const TRef<TSLDictionary> default_header = MakeRef<TSLDictionary>();
  default_header->SetInteger("Version", 3);
  const TSLObject* header = stored.Exists("Header") ? stored.GetObjWithName("Header") : nullptr;
  TSLObject* data = stored.Exists("Data") ? stored.GetObjWithName("Data") : nullptr;
  // Tells the two accepted shapes apart. In [D /Header [D ...] /Data [D /Info ...]] the inner
  // dictionary is the data; in [D /Info ... /Data [A ...]] "Data" is an array, so the whole
  // dictionary is. Either way the cast below gets a dictionary.
  if (!Is<TSLDictionary>(data) || !As<TSLDictionary>(data).Exists("Info")) data = &stored;
  std::unique_ptr<TCurve> curve;
  Try([&] {
    curve = std::make_unique<TCurve>(
        environment.devices->Model(),
        Is<TSLDictionary>(header) ? As<TSLDictionary>(header) : *default_header,
        As<TSLDictionary>(data));
  });
  if (!curve) return;
  curve->SetUnitService(environment.units);
  // Empties the file, so that an export never meets what an earlier input left there.
  std::ofstream(environment.export_file, std::ios::trunc).flush();
  Try([&] { curve->ExportText(ProgramPath(environment.export_file)); });
  Try([&] {
    const double length = curve->GetXLength();
    // The start, a point inside, the end, a point on the other side of zero and one far outside; a
    // length above about 1.8E8 makes the last infinite. Each has its own Try, so one refusal does
    // not skip the others.
    for (const double x : {0.0, length / 3, length, -length, length * 1E300}) {
      Try([&] { curve->ValueAt(x); });
    }
  });
  Try([&] {
    double max = 0, min = 0;
    curve->GetMinMax(max, min);
  });
  Try([&] { curve->GetXStep(); });
  Try([&] { curve->GetWizardPar(0); });
  Try([&] { curve->GetWizardCaption(); });
  // The curve goes before the scheduler runs, so steps still ready after its end are run now and
  // not during the next input.
  curve.reset();
  environment.RunReady();
}

void UseSetpoints(TEnvironment& environment, const std::string& text) {
  const TDeviceUnit& position = RequireUnit(environment.units, 5);
  for (const TUnitSystem system : {usMetric, usImperial}) {
    // A new stream for each unit system, since the first read uses up the text.
    std::istringstream stream(text);
    Try([&] { ReadSetpoints(stream, position, system); });
  }
}

void UseTypeFile(TEnvironment& environment, TSLObject* value, fuzz::FuzzInput& extra) {
  TCurveManager types;
  TCurveTypeFile file(value);
  // Only the registration may refuse with a program exception. Whatever LoadCurveTypes or
  // CheckParameters throws leaves the target and ends the fuzzing as a failure.
  Try([&] { RegisterCurveWizards(types, file); });
  types.LoadCurveTypes(file);
  for (int32_t i = 0; i < types.GetCurveTypeCount(); ++i) {
    types.GetManualWizardType(i);
    types.GetCurveTypeCaptionByID(types.GetCurveTypeID(i));
  }
  for (int32_t i = 0; i < types.GetWizardCount(); ++i) {
    TCurveWizard& wizard = types.GetWizard(i);
    // CheckParameters takes texts, as if typed by a user, so the default values are written out
    // first.
    std::vector<std::string> edits;
    for (int32_t p = 0; p < wizard.GetParameterCount(); ++p) {
      edits.push_back(FloatToStr(wizard.GetParameterDefault(p)));
    }
    // The last argument runs from 1 to 16321 (1 + 255 * 64). A generator that refuses its values
    // is passed over.
    if (!wizard.CheckParameters(edits, *environment.units, 1 + extra.Byte() * 64)) continue;
    // A new curve for each generator, so no setpoints carry over; its units are set before the
    // calculation.
    auto curve = std::make_unique<TCurve>(environment.devices->Model());
    curve->SetUnitService(environment.units);
    curve->SetYDimUUID(5);
    Try([&] { wizard.CalcSetPoints(extra.Byte() % 64, *curve); });
  }
  environment.RunReady();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvironment& environment = Environment();
  fuzz::FuzzInput input(data, size);
  // Modulo 3 gives every first byte a mode: 7, for instance, selects the setpoint file, which is
  // read as plain text without decoding.
  const uint8_t mode = input.Byte() % 3;
  const std::string text = input.Bytes(size);
  if (mode == 1) {
    UseSetpoints(environment, text);
    return 0;
  }
  TRef<TSLObject> value;
  try {
    value = DecodeText(text);
  } catch (const Exception&) {
    return 0;
  }
  TCurveManager curves;
  // The global points to a local object, so it is cleared again before the return.
  CurveManager = &curves;
  Try([&] { curves.LoadCurveInfo(environment.curve_info); });
  if (mode == 0) {
    UseCurve(environment, value.Get());
  } else {
    // The first reader is used up by the text, so this one starts again at the mode byte: with 2
    // there, the first generator is checked with 1 + 2 * 64 = 129.
    fuzz::FuzzInput extra(data, size);
    UseTypeFile(environment, value.Get(), extra);
  }
  CurveManager = nullptr;
  // Objects that refer to each other would keep their counted references and never be freed. This
  // comes last, as the calls above still read the value.
  test::BreakCycles(value.Get());
  return 0;
}
