// Fuzz target: any bytes as an actuator definition file that the user picks in the motor wizard
// for an offline drive of a small motor tree (firmware 4.2 or 5.0, drive kind 1 or 8, as the
// input's length chooses). The load must end true or false with its messages, never with an
// exception, and keep the loaded definition whole: a definition that loads has its pages and
// their information lists, and every parameter and value can be changed again, which runs the
// procedures their "OnChange" lists name; what a change raises must be a program exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/register_wizard_classes.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

// The wizard's parameters of a linear motor drive: the definition's name, firmware version and
// drive kind, a length in micrometres, a current in milliamperes, a Boolean, a text, a radio
// group offering 1 and 3, and the controller's maximum current that the procedures read.
constexpr const char* kMotorTree = R"([D
  /ModuleInfo [D /BaseName 'MotWiz' /SubName 'T1' /BetaInfo '' /TreeLevel 2 /TreeID 3 /Version 1
    /SubVersion 0]
  /Units [A
    [D /UUID 7 /UnitName 'Length' /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6
      /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001
      /ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]
    [D /UUID 8 /UnitName 'Current' /SICaption 'A' /SIOffset 0.0 /SIScale 0.001
      /MetricCaption 'A' /MetricOffset 0.0 /MetricScale 0.001
      /ImperialCaption 'A' /ImperialOffset 0.0 /ImperialScale 0.001]]
  /ParameterArray [A
    [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag ''] [A 100 65600 1 'Drive' 15 0 '']]
    [R [D:String /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue '' /MaxSize 0] [A 6220 6220 2 'Actuator name' 15 15 '' '' 32]]
    [R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0]
      [A 1370 1370 2 'Firmware main version' 15 5 '' 0 4 0 255]]
    [R @UInt16 [A 1371 1371 2 'Firmware sub version' 15 5 '' 0 2 0 255]]
    [R @UInt16 [A 1417 1417 2 'Drive kind' 15 5 '' 0 1 0 255]]
    [R [D:SInt32 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0]
      [A 2101 2101 2 'Stroke length' 15 15 '' 7 120000 0 2000000]]
    [R @UInt16 [A 2102 2102 2 'Peak current' 15 15 '' 8 3000 0 20000]]
    [R [D:Bool /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /SetVFlag [A] /DefValue 0] [A 2103 2103 2 'Brake fitted' 15 15 '' [A] 1]]
    [R @String [A 2104 2104 2 'Slider label' 15 15 '' 'S1' 16]]
    [R [D:RadioDir16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /DefValue 1] [A 2110 2110 2 'Slider direction' 15 15 '' 1]]
    [R [D:RadioChild /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0
        /UseVFlag '' /SetVFlag [A] /ChildValue 0] [A 2111 65603 3 'Positive' 15 0 '' [A] 1]]
    [R @RadioChild [A 2112 65604 3 'Negative' 15 0 '' [A] 3]]
    [R @UInt16 [A 4100 4100 2 'Controller maximum current' 15 15 '' 8 10000 0 20000]]]])";

void Check(bool condition) {
  if (!condition) std::abort();
}

// Picks the definition file; every message is answered with OK.
class TPicker : public TDialogProvider {
 public:
  explicit TPicker(std::string file) : file_(std::move(file)) {}
  int MessageBox(const TMessageBox&) override { return mrOk; }
  bool FileDialog(TFileDialog& dialog) override {
    dialog.SetFileName(file_);
    return true;
  }
  bool PrintDialog(TPrintDialog&) override { std::abort(); }
  bool ColorDialog(TColorDialog&) override { std::abort(); }
  int ShowModal(TForm&) override { std::abort(); }

 private:
  std::string file_;
};

void SetRaw(TParameterService& service, int32_t upid, int64_t value) {
  TParameter& node = *service.GetParameter(upid);
  node.SetRawValue(usSI, value);
  node.ApplyValue();
}

// Whether a procedure flagged an item.
bool HasError(const TMotWizManager& manager) {
  for (int32_t i = 0; i < manager.GetParameterCount(); ++i) {
    if (manager.GetParameterByIndex(i).Error) return true;
  }
  for (int32_t i = 0; i < manager.GetValueCount(); ++i) {
    if (manager.GetValueByIndex(i).Error) return true;
  }
  return false;
}

// The pages in turn, then a change of every parameter and of every value a page shows.
void Walk(TMotWizManager& manager) {
  const int32_t pages = manager.GetPageCount();
  for (int32_t i = 0; i < pages; ++i) {
    manager.GetPage(i).GetCaption();
    const TSLArray& lines = manager.GetPageInfo(i);
    for (int32_t l = 0; l < lines.GetCount(); ++l) {
      Try([&] {
        manager.ValueChanged(As<TSLDictionary>(lines.GetObjAtIndex(l)).GetString("Name"));
      });
    }
  }
  while (manager.CanGoNext()) manager.NextPage();
  Check(pages == 0 || manager.CurrentPage() == pages - 1);
  Check(pages == 0 || manager.CanFinish() == !HasError(manager));
  for (int32_t i = 0; i < manager.GetParameterCount(); ++i) {
    Try([&] { manager.ParameterChanged(manager.GetParameterByIndex(i).Name); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::ParameterWorld& world =
      *new test::ParameterWorld([](const std::string& text) { return DecodeText(text); });
  // Never freed, as the world is not: at exit the pools of its values are gone.
  static const TRef<TSLObject>& tree = *new TRef<TSLObject>(DecodeText(kMotorTree));
  static const std::string folder = std::filesystem::temp_directory_path().string() + "/";
  static const std::string file =
      folder + "actuator_definition_fuzz_" + std::to_string(getpid()) + ".adf";
  static TApplication application;
  static TPicker picker(ProgramPath(file));
  static TMotWizManager& manager = *[] {
    CreateStorageManager();
    auto* made = new TMotWizManager(ProgramPath(folder));
    RegisterWizardClasses(*made);
    return made;
  }();
  application.SetDialogs(&picker);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  TDevice& device = world.OpenDrive("SERVICE");
  TParameterService& service = test::ParameterWorld::Parameters(device);
  service.LoadModule("MotWiz_T1_V1", As<TSLDictionary>(tree.Get()));
  service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
  if (size % 2 == 1) SetRaw(service, 1417, 8);
  if (size % 4 >= 2) SetRaw(service, 1370, 5);
  try {
    if (manager.LoadADF(device, true)) Walk(manager);
  } catch (...) {
    std::abort();  // a load ends with its answer, whatever the file holds
  }
  std::filesystem::remove(file);
  world.CloseDrive(device);
  return 0;
}
