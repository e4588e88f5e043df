#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/command_line_options.h"
#include "scripting/native/script_system.h"

namespace tav {

class TCANDriver;
class TCANManager;
class TCommandTableManager;
class TCurveManager;
class TObjCntManager;
class TDeviceManager;
class TControlPanelManager;
class TErrorsManager;
class TImageList;
class TLanguageManager;
class TMessagesManager;
class TModelManager;
class TMotWizEdition;
class TMotWizManager;
class TOsciManager;
class TParameterManager;
class TProgramRegistry;
class TObjLoaderManager;
class TRuvDataTypeList;
class TSLDictionary;
class TUnitManager;
class TVariableManager;
class TVeskClient;
class TVeskInterfaceFactory;
class TVeskServer;
class TViewSettings;
class TZebManager;
struct TProgramFolders;

// The long-lived objects of the device side, made once at start in their fixed order and freed
// in the reverse order at the end: the Vesk server with its ports, the Vesk client with its
// command patterns, the device manager with the device service classes and the views of the
// project and its devices, the factory of Vesk interfaces on its devices, the managers and
// registries of the services, the unit table, the language table and the parameter classes. It is
// what the script classes reach. GUI thread only.
class TSystemComponents final : public TScriptSystem {
 public:
  TSystemComponents();
  ~TSystemComponents();
  TSystemComponents(const TSystemComponents&) = delete;
  TSystemComponents& operator=(const TSystemComponents&) = delete;

  // Makes everything in order; a missing settings section ("COMMUNICATION", "Devices",
  // "Oscilloscope", "CANDriverConfig") or a bad "VP2BAUD" or "ETHDrivePort" raises and ends it
  // there (what was made is freed with this object).
  void Register(const TCommandLineOptions& options, const TProgramRegistry& program_settings,
                TViewSettings& view_settings, const TProgramFolders& folders, TImageList* images);

  TStartMode StartMode() const { return start_mode_; }
  int32_t SerialBaudRate() const { return serial_baud_rate_; }
  TVeskServer& VeskServer() const override { return *vesk_server_; }
  TCANDriver& CANDriver() const { return *can_driver_; }
  TCANManager& CANManager() const override { return *can_manager_; }
  TVeskClient& VeskClient() const { return *vesk_client_; }
  TDeviceManager& DeviceManager() const override { return *device_manager_; }
  uint16_t EthDrivePort() const override { return eth_drive_port_; }
  // The model tree of the project and its devices, which every tree window shows.
  TModelManager& ModelManager() const;

 private:
  // The device paths of the serial ports that the view settings' section "SerialPorts" names.
  void MapSerialPorts(const TSLDictionary& view_settings);
  // The UDP port of the drives that the view setting "ETHDrivePort" gives, else the usual one.
  static uint16_t EthDrivePortOf(const TSLDictionary& view_settings);
  void RegisterPorts(const TSLDictionary& can_settings, uint16_t eth_drive_port);
  // The storable data classes, the curve manager with its generators, curve types and curve
  // version from the program's curve files and the curve windows, and the object counter
  // manager with the curve list.
  void RegisterCurves();
  // The edition's data manager with its four files, in the edition's language "English" until
  // the view settings name another.
  void RegisterZebManager();
  void RegisterEditionTable();
  static int32_t BaudRateOf(const TCommandLineOptions& options,
                            const TProgramRegistry& program_settings);

  TStartMode start_mode_ = smNormal;
  std::vector<std::string> mapped_ports_;
  int32_t serial_baud_rate_ = 0;
  uint16_t eth_drive_port_ = 0;
  std::unique_ptr<TVeskServer> vesk_server_;
  TCANDriver* can_driver_ = nullptr;  // a port of the server
  std::unique_ptr<TCANManager> can_manager_;
  std::unique_ptr<TVeskClient> vesk_client_;
  std::unique_ptr<TDeviceManager> device_manager_;
  std::unique_ptr<TVeskInterfaceFactory> vesk_interface_factory_;
  std::unique_ptr<TOsciManager> osci_manager_;
  std::unique_ptr<TMessagesManager> messages_manager_;
  std::unique_ptr<TErrorsManager> errors_manager_;
  std::unique_ptr<TZebManager> zeb_manager_;
  std::unique_ptr<TControlPanelManager> control_panel_manager_;
  std::unique_ptr<TCommandTableManager> command_table_manager_;
  std::unique_ptr<TUnitManager> unit_manager_;
  std::unique_ptr<TMotWizEdition> mot_wiz_edition_;  // in the edition only
  std::unique_ptr<TMotWizManager> mot_wiz_manager_;
  std::unique_ptr<TLanguageManager> language_manager_;
  std::unique_ptr<TParameterManager> parameter_manager_;
  std::unique_ptr<TVariableManager> variable_manager_;
  std::unique_ptr<TRuvDataTypeList> ruv_data_types_;
  std::unique_ptr<TCurveManager> curve_manager_;
  std::unique_ptr<TObjCntManager> obj_cnt_manager_;
  std::unique_ptr<TObjLoaderManager> obj_loader_manager_;
};

}  // namespace tav
