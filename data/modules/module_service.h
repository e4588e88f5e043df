#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_file_search.h"
#include "data/modules/module_item.h"
#include "device/info/info_node_list.h"
#include "device/services/module_service_base.h"
#include "device/services/service_provider.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TVeskService;

// The device service "ModuleService": which parameter-tree modules the drive carries and the
// description file of each. Online it takes the tree names from the drive's info nodes, offline
// from the configuration file being opened (device variable "ConfigFile") or, for
// "CREATEOFFLINE", from the offline configuration wizard's choice; it finds each file below the
// program folder's "Firmware", loads them and publishes their instance settings. Its progress
// and questions go to the login windows. GUI thread only.
class TModuleService : public TModuleServiceBase {
 public:
  static constexpr char kCreateOffline[] = "CREATEOFFLINE";

  TModuleService(TDevice& device, TSLNamedCollection& config);
  ~TModuleService() override;

  // One start step. Online: waits for the connection, then reads the info nodes (Busy) and
  // ends Started when every module's file was found and loaded; offline and archive: opens the
  // configuration at once. A missing service, an unreadable configuration file, a format of
  // another version, a module not found, the user's No or a failed load end in Error.
  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;  // Stopped
  void Kill() override;

  int32_t GetModuleCount() const override { return static_cast<int32_t>(modules_.size()); }
  // An index outside raises.
  TModuleItem& GetModule(int32_t index) const;
  const TSLDictionary* GetModuleDefinition(int32_t index) const override {
    return GetModule(index).ModuleDict();
  }
  // The first module in order whose "InstanceInfoDict" names the service (any letter case)
  // gives that key's boolean; with none, default_value.
  bool IsServiceAvailable(const std::string& service_name, bool default_value) const;
  bool IsServiceAvailable(const std::string& service_name) const override {
    return IsServiceAvailable(service_name, true);
  }

  // Loads the description file of every module that has no dictionary yet (every module with
  // force) and copies its instance settings; a failure is logged as "couldn't load module '%s'
  // (%s)", empties the modules, sets Error and gives false.
  bool LoadModules(bool force);

  int32_t GetDocumentCount() const { return static_cast<int32_t>(documents_.size()); }
  const std::string& GetDocument(int32_t index) const { return documents_.at(index); }
  int32_t GetMCDataFileCount() const { return static_cast<int32_t>(mc_data_files_.size()); }
  const std::string& GetMCDataFile(int32_t index) const { return mc_data_files_.at(index); }
  // The description file found for the module.
  const std::string& GetModuleFile(int32_t index) const { return hits_.at(index).File; }
  TSLDictionary* CurveSettings() const { return curve_settings_.Get(); }
  TSLDictionary* OsciSettings() const { return osci_settings_.Get(); }
  int32_t CmdTabStartAddr() const { return cmd_tab_start_addr_; }
  int32_t CmdTabEntryCount() const { return cmd_tab_entry_count_; }
  int32_t CmdTabEraseMode() const { return cmd_tab_erase_mode_; }
  const std::string& ConfigFileName() const { return config_file_name_; }
  // Where the drive's program starts, from its first program info node; none without one.
  std::optional<uint32_t> ProgramStartAddr() const { return program_start_addr_; }
  TServiceProvider& Provider() { return provider_; }

  // The export and import of configuration files over the data interfaces (made on first use).
  TConfigurationTransfer& Configuration();

  // The folder searched for description files: the program folder's "Firmware".
  static std::string FirmwareFolder();

 protected:
  // "ProgramStartAddr": the program node's start address in decimal, when there is one;
  // "ModuleCount": the number of modules; "ModuleFile1" to "ModuleFileN": their description
  // files; "TreeName1" to "TreeNameN": the trees the drive (or the configuration file) names.
  bool DoGetServiceVar(const std::string& name, std::string& value) const override;

 private:
  // The result of searching every module's file.
  struct TSearch {
    bool all_found = true;
    bool all_exact = true;
  };

  void StartOnline();
  void OpenOffline();
  // Reads the configuration file's trees; false when its version refuses it.
  bool ReadConfigFile(std::string& firmware_release);
  void InfoNodesRead();
  // Appends a module and finds its file; with_lines tells the login window of the find.
  void AddModule(const std::string& tree_name);
  TSearch SearchFiles(bool with_lines);
  // After a search: loads, asks or refuses as the finds allow.
  void Conclude(const TSearch& search, const std::string& inexact_message,
                const std::string& unknown_message, const std::string& details_title);
  std::string Details(const std::string& title) const;
  void LoadModule(TModuleItem& module, const std::string& file);
  void CopyInstanceSettings(const TSLDictionary& settings);
  void ClearModules();
  // Ends the start in Error with the text in the debug log.
  void Fail(const std::string& text);

  TRef<TSLDictionary> curve_settings_;
  TRef<TSLDictionary> osci_settings_;
  std::string config_file_name_;
  std::vector<std::string> mc_data_files_;
  std::vector<std::unique_ptr<TModuleItem>> modules_;  // in discovery order
  std::vector<TModuleFileHit> hits_;                   // the find of each module
  TVeskService* vesk_service_ = nullptr;
  TInfoNodeList info_nodes_;
  std::optional<uint32_t> program_start_addr_;
  TServiceProvider provider_{this};
  std::vector<std::string> documents_;
  int32_t cmd_tab_start_addr_ = -1;
  int32_t cmd_tab_entry_count_ = -1;
  int32_t cmd_tab_erase_mode_ = 3;
  TDeviceService* status_service_ = nullptr;
  class TConfigurationLink;
  std::unique_ptr<TConfigurationLink> configuration_link_;
  std::unique_ptr<TConfigurationTransfer> configuration_;  // after the link it uses
};

}  // namespace tav
