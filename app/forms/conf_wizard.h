#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/modules/conf_wizard_trees.h"
#include "runtime/objects/ref_obj.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace tav {

class TSLArray;
class TSLDictionary;
class TSLObject;

// "Create Configuration Offline": the user picks a controller, an interface and an application
// of a firmware script's "Init" block; OK builds the names of the parameter trees that such a
// drive carries and keeps the versions and the release that the created configuration is to
// report. It installs itself as ConfWizard. GUI thread only.
class TConfWizard : public TForm, public TConfWizardTrees {
 public:
  // The trees of a drive by their level.
  enum TTreeLevel { tlOS = 1, tlMotionControl = 2, tlInterface = 3, tlApplication = 4 };

  struct TTreeVersion {
    int64_t Version = 0;
    int64_t SubVersion = 0;
  };

  explicit TConfWizard(TComponent* owner);
  ~TConfWizard() override;

  // Offers the controllers of the block whose "TypeSupported" is 1, the first chosen. A block
  // without "Controllers" raises "Wrong file type!".
  void Setup(TSLArray& init);
  // The element after the first name equal to name (letter case counting) in the block; nullptr
  // when there is none.
  static TSLObject* FindBlockValue(const TSLArray& block, const std::string& name);

  int32_t GetTreeFileCount() const override { return static_cast<int32_t>(tree_files_.size()); }
  // An index outside raises.
  std::string GetTreeFileName(int32_t index) const override;
  // What the last OK kept; zero and empty before.
  const TTreeVersion& TreeVersion(int level) const { return versions_.at(level - 1); }
  int64_t ReleaseVersion() const { return release_version_; }
  int64_t ReleaseSubVersion() const { return release_sub_version_; }
  const std::string& ReleaseBuildInfo() const { return release_build_info_; }
  const std::string& ControllerName() const { return controller_name_; }

  TLabel* Label1;
  TComboBox* ControllersCbo;
  TLabel* Label2;
  TComboBox* InterfaceCbo;
  TLabel* Label3;
  TComboBox* ApplicationCbo;
  TButton* Button2;  // OK
  TButton* Button1;  // Cancel

 private:
  void ControllersCboChange();
  // OK: builds the tree names; an error of the script is shown and the wizard stays open.
  void Button2Click();
  void BuildTreeNames();
  TSLDictionary* ChosenController() const;
  // The chosen entry's part of the block, or nullptr for none, one the block lacks or "None".
  const TSLDictionary* ChosenPart(const TComboBox& list) const;

  TRef<TSLArray> init_;
  TRef<TSLArray> controllers_;
  std::vector<std::string> tree_files_;
  std::array<TTreeVersion, 4> versions_;
  int64_t release_version_ = 0;
  int64_t release_sub_version_ = 0;
  std::string release_build_info_;
  std::string controller_name_;
};

}  // namespace tav
