#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "tools/motor_wizard/wiz_name_list.h"
#include "tools/motor_wizard/wiz_par_enum.h"
#include "tools/motor_wizard/wizard_page.h"
#include "tools/motor_wizard/wizard_parameter.h"
#include "tools/motor_wizard/wizard_value.h"
#include "ui/dialogs/file_dialog.h"

namespace tav {

class TDevice;
class TDeviceService;
class TMotWizManager;
class TMotWizEdition;
class TParameter;
class TParameterService;
class TStatusService;
class TUnitService;

// A calculation that a definition's "OnChange" lists name; it changes other items directly.
struct TWizProcedure {
  std::function<void(TMotWizManager&)> Procedure;
  TMotWizManager* Manager = nullptr;
};

// The motor wizard's model: loads an actuator definition (".adf") for a device, holds the wizard
// values and parameters it declares and the pages it shows, answers the dialog's navigation and
// propagates changes through the definition's "OnSelect", "OnSelectCaseInt" and "OnChange"
// lists. Every failed load leaves the loaded definition as it was. GUI thread only.
class TMotWizManager {
 public:
  using TValueClass = std::function<std::unique_ptr<TWizardValue>(const TSLDictionary&)>;
  using TParameterClass =
      std::function<std::unique_ptr<TWizardParameter>(const TSLDictionary&, TParameterService*)>;

  // program_dir ends with a separator; the definitions lie below its "Motors".
  explicit TMotWizManager(std::string program_dir);
  ~TMotWizManager();
  TMotWizManager(const TMotWizManager&) = delete;
  TMotWizManager& operator=(const TMotWizManager&) = delete;

  const std::string& ProgramDir() const { return program_dir_; }

  // The edition's test of picked definitions; nullptr when the program is not the edition.
  void SetEdition(const TMotWizEdition* edition) { edition_ = edition; }
  bool IsEdition() const { return edition_ != nullptr; }

  void RegisterValueClass(const std::string& type_word, TValueClass value_class);
  bool IsValueClassRegistered(const std::string& type_word) const;
  const TValueClass* GetValueClass(const std::string& type_word) const;  // nullptr: none
  void RegisterParameterClass(const std::string& type_word, TParameterClass parameter_class);
  bool IsParameterClassRegistered(const std::string& type_word) const;
  const TParameterClass* GetParameterClass(const std::string& type_word) const;

  // Builds the eighteen pages anew and makes the first visible page current.
  void CreatePages();
  // Finds or asks for the device's definition, checks and loads it; true when one was loaded.
  bool LoadADF(TDevice& device, bool new_actuator);

  int32_t GetPageCount() const {
    return static_cast<int32_t>(definition_->visible_pages.size());
  }
  TWizardPage& GetPage(int32_t index) const;  // of the visible pages
  TWizardPage& GetPageByID(int32_t page_id) const;  // of all eighteen, visible or not
  const TSLArray& GetPageInfo(int32_t index) const { return *definition_->page_infos.at(index); }
  void NextPage();
  void PreviousPage();
  int32_t CurrentPage() const { return current_page_; }
  bool CanGoNext() const;
  bool CanFinish();

  bool ParameterExists(const std::string& name) const { return GetParameter(name) != nullptr; }
  TWizardParameter* GetParameter(const std::string& name) const;
  int32_t GetParameterCount() const { return definition_->parameters.Count(); }
  TWizardParameter& GetParameterByIndex(int32_t index) const;
  bool ValueExists(const std::string& name) const { return GetValue(name) != nullptr; }
  TWizardValue* GetValue(const std::string& name) const;
  int32_t GetValueCount() const { return definition_->values.Count(); }
  TWizardValue& GetValueByIndex(int32_t index) const { return definition_->values.At(index); }

  // Propagates a change of the parameter: its enumeration entry's assignments, then its
  // "OnChange" procedures.
  void ParameterChanged(const std::string& name);
  // Runs the value's "OnChange" procedures.
  void ValueChanged(const std::string& name);
  // The raw value of the device's parameter, 0 when the device lacks it.
  int64_t RawValue(int32_t upid) const;

  // The wizard parameters, in load order, whose drive parameter exists and whose recommended
  // value differs from the one they will write.
  void BuildChangeList();
  int32_t GetChangeCount() const { return static_cast<int32_t>(ChangeList.size()); }
  TWizardParameter& GetChange(int32_t index) const { return *ChangeList.at(index); }
  // Stops the firmware when it runs (the edition saves its table first), then writes every
  // wizard parameter's actual value in one batch; OnWriteEnd follows.
  void StartWrite();
  // Ends a sequence that waits for its turn or for the stop: nothing is written.
  void CancelWrite();
  bool IsWriting() const { return writing_; }

  TWizNameList<TWizProcedure> Procedures;
  TDevice* Device = nullptr;
  TParameterService* ParameterService = nullptr;
  TDeviceService* ZebConfiguratorService = nullptr;
  TUnitService* UnitService = nullptr;
  TStatusService* StatusService = nullptr;
  std::string AdfName;
  uint8_t WriteState = 0;
  bool KeepActualValues = false;
  bool NewActuator = false;
  bool FinishReached = false;
  TServiceClient StatusClient;
  TServiceClient ParameterClient;
  TServiceClient ConfiguratorClient;
  std::vector<TWizardParameter*> ChangeList;
  // The end of a write sequence, after the message of what did not reach the drive or why the
  // sequence ended; completed tells whether the batch ran to its end. The dialog closes on a
  // completed one and is usable again after any other.
  std::function<void(bool completed)> OnWriteEnd;

 private:
  // What one load makes; swapped in whole once it is complete.
  struct TDefinition {
    TWizNameList<TWizardValue> values;
    TWizNameList<TWizardParameter> parameters;
    std::vector<int32_t> visible_pages;  // PageIDs
    std::vector<TRef<TSLArray>> page_infos;
    std::string adf_name;
  };

  void LookUpServices(TDevice& device);
  // The file to load, empty when the load ends; picked tells whether the user chose it.
  std::string FindDefinitionFile(bool& picked);
  std::string PickFile();
  // The checks of a definition; false after their message.
  bool IsCompatible(const TSLObject* data) const;
  bool PassesFullCheck(const TSLDictionary& definition) const;
  bool Load(const std::string& file, bool picked);
  std::unique_ptr<TDefinition> Build(const TSLDictionary& definition, const std::string& file);
  void AddPages(TDefinition& loaded, const TSLArray& pages) const;
  void StartValues(TDefinition& loaded) const;
  bool IsZebDrive() const;  // parameter 1417 holds 8

  // A select assignment to the item's "Name"; a parameter then propagates unless it already is.
  void ApplySelectItem(const TSLDictionary& item);
  void ApplyCaseItems(const TSLArray& cases);
  void RunProcedures(const TSLArray* on_change);

  // The write sequence's steps, bound to the three clients by every load.
  void BindClients();
  void SaveTable();
  void TableSaved();
  void StopDrive();
  void CheckDriveStopped();
  void WriteParameters(TServiceClient& client);
  // The end of the batch; one given up names what did not reach the drive and ends the
  // sequence as failed.
  void WriteDone(bool batch_completed);
  void StartStatusStep();
  void StartParameterStep();
  // Disconnects the clients, shows the message unless it is empty and reports the end.
  void EndWrite(bool completed, const std::string& message);
  // Gives the drive parameter the wizard parameter's actual value; false when it refuses it.
  bool SetDriveValue(TWizardParameter& parameter, TParameter& node);
  // Whether the drive parameter holds the wizard parameter's actual value.
  bool DriveHolds(TWizardParameter& parameter, const TParameter& node);

  std::string program_dir_;
  const TMotWizEdition* edition_ = nullptr;
  TOpenDialog open_dialog_{nullptr};
  TWizNameList<TValueClass> value_classes_;
  TWizNameList<TParameterClass> parameter_classes_;
  std::vector<std::unique_ptr<TWizardPage>> all_pages_;
  std::unique_ptr<TDefinition> definition_;
  int32_t current_page_ = 0;
  std::vector<const TWizardParameter*> propagating_;  // the parameters whose change runs
  int64_t propagation_steps_ = 0;
  bool writing_ = false;
  bool batch_started_ = false;
  std::vector<TWizardParameter*> written_;  // meant for the batch, checked after it
};

// The class of a wizard value or parameter, as RegisterValueClass and RegisterParameterClass take
// it: RegisterValueClass("DOUBLE", WizardValueClass<TWizValDouble>()).
template <class T>
TMotWizManager::TValueClass WizardValueClass() {
  return [](const TSLDictionary& definition) { return std::make_unique<T>(definition); };
}
template <class T>
TMotWizManager::TParameterClass WizardParameterClass() {
  return [](const TSLDictionary& definition, TParameterService* service) {
    return std::make_unique<T>(definition, service);
  };
}

// The program's motor wizard, nullptr until the start-up creates it.
extern TMotWizManager* MotWizManager;

}  // namespace tav
