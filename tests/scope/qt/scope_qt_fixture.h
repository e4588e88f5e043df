#pragma once

#include <QtWidgets/QWidget>
#include <cstdlib>
#include <memory>

#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/views/application_view.h"
#include "device/views/application_view_factory.h"
#include "tests/scope/scope_fixture.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"
#include "ui/qt/qt_back_end.h"

namespace tav::test {

// A drive online on the simulator whose oscilloscope windows show on the Qt back end, offscreen,
// in a shown window's panel beside a tree of the model; modal forms come through scripted
// dialogs, in which the test works their widgets as the user would.
class ScopeQtFixture : public ScopeFixture {
 protected:
  ScopeQtFixture() : device_(OpenOnline()), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    application_.SetDialogs(&dialogs_);
    tree_->SetBounds(0, 0, 200, 400);
    entries_ = std::make_unique<TEntryManager>(device_.ModelItem().Manager(), *tree_);
    window_.SetClientSize(800, 600);
    host_->SetParent(&window_);
    host_->SetBounds(0, 0, 800, 600);
    window_.Show();
  }
  ~ScopeQtFixture() override {
    if (view_) view_->Deactivate();
    factory_.reset();
    application_.SetDialogs(nullptr);
  }

  // The window of a view of the factory's kind on the model item, in the shown window's panel.
  template <typename Form, typename Factory>
  Form& Show(TModelItem& item) {
    factory_ = std::make_unique<Factory>();
    view_ = &factory_->GetView();
    entry_ = std::make_unique<TEntryItem>(*entries_, item);
    view_->Activate(entry_.get(), host_, nullptr, nullptr);
    return *dynamic_cast<Form*>(view_->Panel()->Owner());
  }
  template <typename Widget = QWidget>
  static Widget* WidgetOf(const TControl& control) {
    return qobject_cast<Widget*>(TQtBackEnd::Widget(control));
  }

  bool offscreen_ = Offscreen();
  TApplication application_;
  TQtBackEnd back_end_{application_};
  TScriptedDialogs dialogs_;
  TForm window_{nullptr};
  TPanel* host_ = new TPanel(&window_);
  TDevice& device_;
  TOsciService& service_;
  std::unique_ptr<TTreeView> tree_ = std::make_unique<TTreeView>(nullptr);
  std::unique_ptr<TEntryManager> entries_;
  std::unique_ptr<TEntryItem> entry_;
  std::unique_ptr<TApplicationViewFactory> factory_;
  TApplicationView* view_ = nullptr;

 private:
  static bool Offscreen() { return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }
  // The drive's status word says it is online with its firmware running.
  TDevice& OpenOnline() {
    line_.drive.Memory().SetStatusWords({0xC038, 0, 0, 0});
    return OpenScope();
  }
};

}  // namespace tav::test
