/*
 * Builds the object graph of the device side in one pass and takes it apart again. Register first
 * settles start mode, baud rate and ports, then makes the Vesk server, the client, the device
 * manager and the service managers, and leaves the curves and the edition table to the end because
 * they build on what came before. Many of these objects are also published through namespace-level
 * pointers, which is how code outside this class reaches them. The destructor therefore removes
 * the devices first, clears those pointers next and lets the members free themselves last. The
 * sequence in Register and the order of the members in the class belong together and have to be
 * changed together.
 */
#include "app/composition/system_components.h"

#include <limits>

#include "app/forms/info/device_info_form_factory.h"
#include "app/forms/info/project_info_form_factory.h"
#include "app/settings/program_folders.h"
#include "app/settings/view_settings.h"
#include "comm/can/can_driver.h"
#include "comm/can/can_manager.h"
#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "curves/data/curve.h"
#include "curves/data/ruv_data_type_list.h"
#include "curves/forms/curve_data_view_form.h"
#include "curves/forms/curve_view_factory.h"
#include "curves/forms/obj_cnt_manager.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "curves/types/curve_type_file.h"
#include "curves/wizards/register_curve_wizards.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "data/views/par_app_view_factory.h"
#include "data/views/var_app_view_factory.h"
#include "data/views/var_dir_view_factory.h"
#include "device/devices/device_manager.h"
#include "drive/command_table/command_table_manager.h"
#include "drive/command_table/command_table_service.h"
#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/errors/errors_manager.h"
#include "drive/errors/errors_service.h"
#include "drive/forms/command_table_view_factory.h"
#include "drive/forms/control_panel_view_factory.h"
#include "drive/forms/ring_view_factory.h"
#include "drive/messages/messages_manager.h"
#include "drive/messages/messages_service.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_mot_wiz_edition.h"
#include "edition/manager/zeb_manager.h"
#include "edition/loader/obj_loader_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "device/language/language_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/basic_vesk_service.h"
#include "device/vesk/vesk_interface_factory_implementation.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "scope/forms/osci_items_view_factory.h"
#include "scope/osci_manager.h"
#include "scope/service/osci_service.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tools/loader/loader_service.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/register_wizard_classes.h"

namespace tav {

namespace {
// The settings name the edition's main window.
bool IsZebEdition(const TProgramRegistry& settings) {
  // GetDirKey raises on a missing section, so the test comes first and settings without "ViewInfo"
  // simply count as another edition.
  if (!settings.Root().Exists("ViewInfo")) return false;
  const TSLDictionary& view_info = settings.GetDirKey("ViewInfo");
  // The name must match exactly, letter case included; a missing "Name" also yields false.
  return view_info.Exists("Name") && view_info.GetString("Name") == "Zeb";
}
}  // namespace

// Defined here and not in the header because the unique_ptr members need the full types, which the
// header only declares forward.
TSystemComponents::TSystemComponents() = default;

// The body runs while the members are still alive; afterwards they are freed in reverse order of
// declaration. It also has to cope with an object whose Register raised halfway, where the later
// pointers are still null.
TSystemComponents::~TSystemComponents() {
  // The devices go first: their services use the managers and hand their actors back to the
  // Vesk client.
  if (device_manager_) {
    // The device at index 0 is taken until the count reaches zero, so no index goes stale while
    // the list shrinks. The loop ends only because DestroyDevice removes the device from the list.
    // Leaving this to the member destructors would be too late: the service managers are declared
    // after device_manager_ and would be gone before it.
    while (device_manager_->GetDeviceCount() > 0) {
      device_manager_->DestroyDevice(device_manager_->GetDeviceAtIndex(0));
    }
  }
  // Each global is cleared only while it still points at this object's instance, so a pointer that
  // has since been set to another instance survives. If the member was never made, the comparison
  // is null with null and changes nothing.
  if (ObjCntManager == obj_cnt_manager_.get()) ObjCntManager = nullptr;
  if (ObjLoaderManager == obj_loader_manager_.get()) ObjLoaderManager = nullptr;
  if (CurveManager == curve_manager_.get()) CurveManager = nullptr;
  if (RuvDataTypeList == ruv_data_types_.get()) RuvDataTypeList = nullptr;
  if (ParameterManager == parameter_manager_.get()) ParameterManager = nullptr;
  if (ErrorsManager == errors_manager_.get()) ErrorsManager = nullptr;
  if (ZebManager == zeb_manager_.get()) ZebManager = nullptr;
  if (ControlPanelManager == control_panel_manager_.get()) ControlPanelManager = nullptr;
  if (CommandTableManager == command_table_manager_.get()) CommandTableManager = nullptr;
  if (MessagesManager == messages_manager_.get()) MessagesManager = nullptr;
  if (VariableManager == variable_manager_.get()) VariableManager = nullptr;
  if (OsciManager == osci_manager_.get()) OsciManager = nullptr;
  if (LanguageManager == language_manager_.get()) LanguageManager = nullptr;
  if (MotWizManager == mot_wiz_manager_.get()) MotWizManager = nullptr;
  if (UnitManager == unit_manager_.get()) UnitManager = nullptr;
  if (VeskInterfaceFactory == vesk_interface_factory_.get()) VeskInterfaceFactory = nullptr;
  // The qualifier is needed because the member function VeskClient hides the namespace variable of
  // the same name inside this class.
  if (tav::VeskClient == vesk_client_.get()) tav::VeskClient = nullptr;
  // The device paths are set through a free function and not held by this object, so freeing the
  // members would not touch them. mapped_ports_ remembers which names to visit.
  for (const std::string& port : mapped_ports_) SetSerialDevicePath(port, "");
}

// Dereferences the device manager without a test, so it may be called only after Register has made
// it.
TModelManager& TSystemComponents::ModelManager() const { return device_manager_->Model(); }

void TSystemComponents::MapSerialPorts(const TSLDictionary& view_settings) {
  // The section is optional; without it no port is mapped and mapped_ports_ stays empty.
  if (!view_settings.Exists("SerialPorts")) return;
  const auto& ports = As<TSLDictionary>(view_settings.GetObjWithName("SerialPorts"));
  for (int32_t i = 0; i < ports.GetCount(); ++i) {
    SetSerialDevicePath(ports.NameAt(i), ports.GetString(i));
    // Recorded entry by entry, not at the end: if reading the third entry raises, the first two
    // are already listed and the destructor still finds them.
    mapped_ports_.push_back(ports.NameAt(i));
  }
}

// The sources are read from weakest to strongest: the built-in default, then the command line,
// then the program settings. With 19200 on the command line and 38400 in the settings the result
// is 38400.
int32_t TSystemComponents::BaudRateOf(const TCommandLineOptions& options,
                                      const TProgramRegistry& program_settings) {
  int32_t baud_rate = kRsDefaultBaudRate;
  if (options.Has("VP2BAUD")) baud_rate = StrToInt(options.Value("VP2BAUD"));
  // Read even when the command line gives a rate, so a missing "COMMUNICATION" section raises in
  // either case.
  const TSLDictionary& communication = program_settings.GetDirKey("COMMUNICATION");
  if (communication.Exists("VP2BAUD")) {
    const int64_t setting = communication.GetInteger("VP2BAUD");
    // The check is made on the 64-bit value before it is narrowed: 0 and negative numbers are
    // refused, and 2147483648 raises instead of wrapping to a negative rate.
    if (setting < 1 || setting > std::numeric_limits<int32_t>::max()) {
      throw Exception(Format("COMMUNICATION\\VP2BAUD: %lld is no baud rate",
                             static_cast<long long>(setting)));
    }
    baud_rate = static_cast<int32_t>(setting);
  }
  return baud_rate;
}

uint16_t TSystemComponents::EthDrivePortOf(const TSLDictionary& view_settings) {
  // An absent setting is no error and selects the default port; only a value that is present gets
  // checked.
  if (!view_settings.Exists("ETHDrivePort")) return kEthDrivePort;
  const int64_t setting = view_settings.GetInteger("ETHDrivePort");
  // Accepts 1 to 65535. Without the check the cast below would turn 70000 into 4464 and the wrong
  // port would be used silently.
  if (setting < 1 || setting > std::numeric_limits<uint16_t>::max()) {
    throw Exception(
        Format("ETHDrivePort: %lld is no UDP port", static_cast<long long>(setting)));
  }
  return static_cast<uint16_t>(setting);
}

// Reads serial_baud_rate_, so Register must have set that member before calling this.
void TSystemComponents::RegisterPorts(const TSLDictionary& can_settings, uint16_t eth_drive_port) {
  vesk_server_ = std::make_unique<TVeskServer>();
  RegisterVeskPorts(*vesk_server_, serial_baud_rate_, eth_drive_port);
  // The cast is unchecked: it relies on RegisterVeskPorts having entered a TCANDriver under the
  // name "CAN". The server keeps ownership, and can_manager_ is declared after the server so that
  // it is freed while the driver still exists.
  can_driver_ = static_cast<TCANDriver*>(vesk_server_->GetPortDriver("CAN"));
  can_driver_->LoadSettings(can_settings);
  can_manager_ = std::make_unique<TCANManager>();
  can_manager_->SetDriver(can_driver_);
}

// Makes the data type list that RegisterEditionTable extends later, so it has to run before that
// method.
void TSystemComponents::RegisterCurves() {
  ruv_data_types_ = std::make_unique<TRuvDataTypeList>();
  RuvDataTypeList = ruv_data_types_.get();
  ruv_data_types_->RegisterDataType<TCurve>();

  curve_manager_ = std::make_unique<TCurveManager>();
  CurveManager = curve_manager_.get();
  // One local file object serves both the wizard registration and the loading of the types. It
  // ends with this function, so neither of them may keep a reference to it.
  TCurveTypeFile curve_types("archive://Archives\\CurveCreator\\CurveTypes.stx");
  RegisterCurveWizards(*curve_manager_, curve_types);
  curve_manager_->LoadCurveTypes(curve_types);
  curve_manager_->LoadCurveInfo("archive://Archives\\CurveCreator\\CurveInfo.stx");
  curve_manager_->SetCurveViewFactory(std::make_unique<TCurveViewFactory>());
  curve_manager_->SetDataWindowFactory(
      [](TComponent* owner) -> TForm* { return new TCurveDataViewForm(owner); });
  obj_cnt_manager_ = std::make_unique<TObjCntManager>();
  ObjCntManager = obj_cnt_manager_.get();
}

void TSystemComponents::RegisterZebManager() {
  zeb_manager_ = std::make_unique<TZebManager>();
  // Published before the files are loaded. If one of them raises, the pointer stays set until the
  // destructor clears it.
  ZebManager = zeb_manager_.get();
  zeb_manager_->LoadCommands("archive://Archives\\ObjectLoader\\ZebCmdDef.stx");
  zeb_manager_->LoadLanguages("archive://Archives\\ObjectLoader\\ZebLangDef.stx");
  zeb_manager_->LoadVendorInfo("archive://Archives\\ObjectLoader\\ZebVendorInfo.stx");
  zeb_manager_->LoadMotorTypes("archive://Archives\\ObjectLoader\\ZebMotData.stx");
  // Chosen by name, and therefore after the language definitions have been read.
  zeb_manager_->SetLanguage("English");
}

// The edition's position table: its service, its storable class after the curve's, and the
// object loader's script table, which comes with the drives' firmware archives: without it a
// table import reports the missing writer.
void TSystemComponents::RegisterEditionTable() {
  device_manager_->RegisterDeviceService("ZebService", ServiceClassOf<TZebService>());
  // Needs the list made by RegisterCurves; called earlier, this would dereference a null pointer.
  ruv_data_types_->RegisterDataType<TZebTable>();
  obj_loader_manager_ = std::make_unique<TObjLoaderManager>();
  ObjLoaderManager = obj_loader_manager_.get();
  try {
    // A failure here is reported and does not stop the start. The manager stays installed and
    // published, just without the information from this file.
    obj_loader_manager_->LoadInfo(TObjLoaderManager::kInfoPath);
  } catch (const Exception& e) {
    DebugInfo(e.what());
  }
}

// A step that raises leaves the earlier ones in place, and nothing is rolled back here; cleaning
// up is left to the destructor. Before moving a step, check which members and globals the later
// ones read.
void TSystemComponents::Register(const TCommandLineOptions& options,
                                 const TProgramRegistry& program_settings,
                                 TViewSettings& view_settings, const TProgramFolders& folders,
                                 TImageList* images) {
  start_mode_ = options.StartMode();
  serial_baud_rate_ = BaudRateOf(options, program_settings);
  const TSLDictionary& view = view_settings.Copy(TViewSettings::vcView).Root();
  // Done before RegisterPorts so that the device paths are known by the time the port drivers are
  // made.
  MapSerialPorts(view);
  eth_drive_port_ = EthDrivePortOf(view);
  // The argument is evaluated before the call, so a missing "CANDriverConfig" raises before a
  // server exists.
  RegisterPorts(view_settings.Copy(TViewSettings::vcCAN).GetDirKey("CANDriverConfig"),
                eth_drive_port_);

  vesk_client_ = std::make_unique<TVeskClient>();
  tav::VeskClient = vesk_client_.get();
  RegisterVeskPatterns(*vesk_client_);

  // Called for its check alone, the result being dropped: a missing section ends the registration
  // before the device manager is built.
  program_settings.GetDirKey("Devices");  // raises when missing
  // The project form factory needs the device manager, which is itself only being constructed
  // here. It is therefore passed as a function that receives the manager, not as a finished
  // object.
  device_manager_ = std::make_unique<TDeviceManager>(
      program_settings, images, std::make_unique<TDeviceInfoFormFactory>(),
      [](TDeviceManager& devices) { return std::make_unique<TProjectInfoFormFactory>(devices); });
  // Works on the device manager and is declared after it in the class, so it is freed first.
  vesk_interface_factory_ = RegisterVeskInterfaceFactory(*device_manager_);
  // The service classes that exist so far, each at its place in the order of registration.
  device_manager_->RegisterDeviceService("ModuleService", ServiceClassOf<TModuleService>());
  device_manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
  device_manager_->RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
  device_manager_->RegisterDeviceService("LoaderService", ServiceClassOf<TLoaderService>());
  device_manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
  device_manager_->RegisterDeviceService("OsciService", ServiceClassOf<TOsciService>());
  device_manager_->RegisterDeviceService("CurveService", ServiceClassOf<TCurveService>());
  osci_manager_ = std::make_unique<TOsciManager>();
  OsciManager = osci_manager_.get();
  // Not guarded, unlike the parameter and variable layouts below: a missing "Oscilloscope" section
  // ends the registration.
  osci_manager_->LoadDefaultSettings(program_settings.GetDirKey("Oscilloscope"));
  osci_manager_->SetGraphViewFactory(std::make_unique<TOsciGraphViewFactory>());
  osci_manager_->SetItemsViewFactory(std::make_unique<TOsciItemsViewFactory>());
  device_manager_->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
  device_manager_->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  device_manager_->RegisterDeviceService("MessagesService", ServiceClassOf<TMessagesService>());
  messages_manager_ = std::make_unique<TMessagesManager>(std::make_unique<TMsgViewFactory>());
  MessagesManager = messages_manager_.get();
  device_manager_->RegisterDeviceService("ErrorsService", ServiceClassOf<TErrorsService>());
  errors_manager_ = std::make_unique<TErrorsManager>(std::make_unique<TErrViewFactory>());
  ErrorsManager = errors_manager_.get();
  RegisterZebManager();
  device_manager_->RegisterDeviceService("ControlPanelService",
                                         ServiceClassOf<TControlPanelService>());
  control_panel_manager_ = std::make_unique<TControlPanelManager>(
      std::make_unique<TControlPanelViewFactory>());
  ControlPanelManager = control_panel_manager_.get();
  device_manager_->RegisterDeviceService("CommandTableService",
                                         ServiceClassOf<TCommandTableService>());
  // Registered whatever the edition; the edition test further down governs only the motor wizard.
  device_manager_->RegisterDeviceService("ZebConfiguratorService",
                                         ServiceClassOf<TZebConfiguratorService>());
  command_table_manager_ =
      std::make_unique<TCommandTableManager>(std::make_unique<TCommandTableViewFactory>());
  CommandTableManager = command_table_manager_.get();
  unit_manager_ = std::make_unique<TUnitManager>();
  UnitManager = unit_manager_.get();
  unit_manager_->LoadFromFile("archive://Archives\\UnitService\\Units.stx");

  mot_wiz_manager_ = std::make_unique<TMotWizManager>(folders.ProgramDir);
  MotWizManager = mot_wiz_manager_.get();
  RegisterWizardClasses(*mot_wiz_manager_);
  if (IsZebEdition(program_settings)) {
    mot_wiz_edition_ = std::make_unique<TZebMotWizEdition>();
    // The wizard manager gets a plain pointer. Ownership stays here, and mot_wiz_edition_ is
    // declared before mot_wiz_manager_ so that the edition outlives the manager using it.
    mot_wiz_manager_->SetEdition(mot_wiz_edition_.get());
  }

  language_manager_ = std::make_unique<TLanguageManager>();
  LanguageManager = language_manager_.get();
  // The parts are joined as they stand, so ProgramDir must end with a separator: "C:\App\" gives
  // "C:\App\LanguageDef\LanguageDef.csv".
  language_manager_->LoadFromFile(folders.ProgramDir + "LanguageDef\\LanguageDef.csv");

  parameter_manager_ = std::make_unique<TParameterManager>();
  ParameterManager = parameter_manager_.get();
  // The layout of the parameter views may be missing or faulty: the defaults serve for the rest.
  try {
    // The section lookup lies inside the try block, so a missing section and a faulty one take the
    // same path and both are logged.
    parameter_manager_->LoadDisplayInfo(program_settings.GetDirKey("Parameter"));
  } catch (const Exception& e) {
    DebugError(e.what());
  }
  parameter_manager_->SetViewFactory(std::make_unique<TParAppViewFactory>());
  RegisterParameterClasses(*parameter_manager_);

  variable_manager_ = std::make_unique<TVariableManager>(std::make_unique<TVarAppViewFactory>(),
                                                         std::make_unique<TVarDirViewFactory>());
  VariableManager = variable_manager_.get();
  // The layout of the variable views is optional; a faulty one leaves the defaults.
  try {
    // Tested first, so that an absent section logs nothing; only a faulty one reaches the handler.
    if (program_settings.Root().Exists("Variable")) {
      variable_manager_->LoadDisplayInfo(program_settings.GetDirKey("Variable"));
    }
  } catch (const Exception& e) {
    DebugError(e.what());
  }
  RegisterVariableClasses(*variable_manager_);

  // These two calls must keep their order, since the second adds its table class to the type list
  // the first one makes.
  RegisterCurves();
  RegisterEditionTable();
}

}  // namespace tav
