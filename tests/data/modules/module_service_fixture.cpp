/*
 * Sets up a device manager with real services and puts the fixture itself behind the global hooks
 * those services call for login questions, wizard trees, units and parameters. A test opens a
 * drive, then passes its batches to RunBatch, which pumps the scheduler until the client's turn
 * comes back. Texts, questions and progress lines collect in members that the test reads
 * afterwards.
 */
#include "tests/data/modules/module_service_fixture.h"

#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_service.h"
#include "runtime/message_dlg_handler.h"
#include "script/paths/program_path.h"
#include "tests/support/build_paths.h"

namespace tav::test {

ModuleServiceFixture::ModuleServiceFixture()
    : StatusServiceFixture(ServiceClassOf<TModuleService>()) {
  // The base class received the module service alone, so the unit and parameter services are added
  // here, before a test creates a device.
  manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
  manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
  RegisterParameterClasses(parameters_);
  // The globals point into this object, so the destructor has to take them back.
  ParameterManager = &parameters_;
  units_.SetUnitSystem(usMetric);
  UnitManager = &units_;
  LoginWindows = this;
  ConfWizard = this;
  AnswerBoxes();
}

void ModuleServiceFixture::AnswerBoxes() {
  // The answer is read when a box appears, not when the handler is set, so a test can still change
  // box_answer_ after the drive has started.
  SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
    boxes_.push_back(text);
    return box_answer_;
  });
}

ModuleServiceFixture::~ModuleServiceFixture() {
  // The parameter services hand their actors back to the Vesk client, which goes before the
  // device manager.
  while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
  // The hooks are cleared after the last device is gone, so a service being torn down can still
  // reach them.
  ConfWizard = nullptr;
  LoginWindows = nullptr;
  UnitManager = nullptr;
  ParameterManager = nullptr;
}

std::string ModuleServiceFixture::DataPath(const std::string& name) {
  return ProgramPath(std::string(kTestDataFolder) + "/" + name);
}

TDevice& ModuleServiceFixture::CreateDrive(const std::string& profile,
                                           const std::string& config_file) {
  TDevice& device = Create(profile);
  // Set before the start. With an empty name the variable isn't touched at all.
  if (!config_file.empty()) device.SetDeviceVar("ConfigFile", config_file);
  return device;
}

TDevice& ModuleServiceFixture::OpenDrive(const std::string& profile,
                                         const std::string& config_file) {
  TDevice& device = CreateDrive(profile, config_file);
  drive_started_ = Start(device);
  return device;
}

ModuleServiceFixture::TBatchEnd ModuleServiceFixture::RunBatch(
    TDevice& device, const std::function<void(TServiceClient&)>& open,
    const std::function<void()>& meanwhile) {
  TBatchEnd end;
  // Tells the client's first turn, in which open runs, from the later one that ends the batch.
  bool opened = false;
  TServiceClient client;
  // A notice alone doesn't end the batch: Continue leads to another OnRequest, and that one sets
  // ended.
  client.OnNotify = [&end](TDeviceService*, TServiceClient& served) {
    end.notified = true;
    served.Continue();
  };
  client.OnRequest = [&](TServiceClient& served) {
    if (!opened) {
      opened = true;
      open(served);
      // A batch that open ended itself ends the turn with it.
      end.ended = Parameters(device).Provider().CurrentClient() != &served;
      return;
    }
    end.ended = true;
    served.Release();
  };
  client.Connect(Parameters(device).Provider());
  client.Request();
  PumpUntil([&] {
    if (meanwhile && !end.ended) meanwhile();
    return end.ended;
  });
  return end;
}

void ModuleServiceFixture::AppendInfoText(const std::string& text) {
  // back() needs an element, so text that comes before the first line starts one.
  if (info_lines_.empty()) info_lines_.emplace_back();
  info_lines_.back() += text;
}

int ModuleServiceFixture::Ask(const TLoginQuestion& question) {
  questions_.push_back(question);
  // Only a yes/no question gets the test's answer; a plain message is confirmed with mrOk.
  return question.YesNo ? question_answer_ : mrOk;
}

}  // namespace tav::test
