#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "data/views/var_app_view_factory.h"
#include "data/views/var_dir_view_factory.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/views/application_view.h"
#include "tests/data/modules/module_service_fixture.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/lists/tree_view.h"

namespace tav::test {

// The drive of the modules "View_T1_V1" and "WatchVars_T1_V1" on the simulator, logged in at a
// user level, with the variable windows shown in a host form as the tree window shows them.
class VarViewFixture : public ModuleServiceFixture {
 protected:
  // Makes the application's back end, which lives until every window is gone.
  using TBackEndFactory = std::function<std::shared_ptr<void>(TApplication& application)>;

  VarViewFixture();
  explicit VarViewFixture(const TBackEndFactory& back_end);
  ~VarViewFixture() override;
  void TearDown() override;

  // The started drive of a login as user (GUEST, USER, SERVICE or DEVELOPER).
  TDevice& Online(const std::string& user);
  TVariableService& Variables() const {
    return dynamic_cast<TVariableService&>(device_->GetService("VariableService"));
  }
  TDirItem& SectionNamed(const std::string& caption) const;
  // Shows the view of the factory for the model item and returns its form.
  template <class TViewForm>
  TViewForm& Show(TApplicationViewFactory& factory, TModelItem& item) {
    if (view_) view_->Deactivate();
    view_ = &factory.GetView();
    entry_ = std::make_unique<TEntryItem>(entries_, item);
    view_->Activate(entry_.get(), panel_host_, status_host_, nullptr);
    return *dynamic_cast<TViewForm*>(view_->Panel()->Owner());
  }
  // Steps until the variable service is idle and holds no update back; the clock stands still.
  void Settle();
  // Steps until done holds, the clock moving on while no request waits for the drive's reply.
  bool Pump(const std::function<bool()>& done);

  TApplication application_;
  std::shared_ptr<void> back_end_;
  TScriptedDialogs dialogs_;
  TForm host_{nullptr};
  TPanel* panel_host_ = new TPanel(&host_);
  TPanel* status_host_ = new TPanel(&host_);
  TTreeView tree_view_{nullptr};
  TVariableManager variables_{std::make_unique<TVarAppViewFactory>(),
                              std::make_unique<TVarDirViewFactory>()};
  TEntryManager entries_{manager_.Model(), tree_view_};
  std::unique_ptr<TEntryItem> entry_;
  TApplicationView* view_ = nullptr;
  TDevice* device_ = nullptr;
};

}  // namespace tav::test
