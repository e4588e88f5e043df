#pragma once

#include <string>

#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::test {

// A model tree on a main scheduler that the test steps itself, with its root "Project".
class ModelFixture {
 protected:
  ModelFixture() {
    model_.Root().SetCaption("Project");
    RunReady();
  }

  // Steps the main scheduler while a task is ready; the number of steps taken.
  int RunReady() {
    int steps = 0;
    for (; main_.Scheduler().ReadyCount() > 0 && steps < 100; ++steps) main_.Scheduler().RunStep();
    return steps;
  }

  // A new item as the last child of parent.
  TModelItem& AddItem(TModelItem& parent, const std::string& caption) {
    auto* item = new TModelItem(model_, nullptr);
    model_.BeginUpdate();
    item->SetCaption(caption);
    parent.AddChild(*item);
    model_.EndUpdate();
    return *item;
  }

  ScopedMainScheduler main_;  // first: the model's task goes before it
  TModelManager model_{nullptr};
};

// "Project" -> "BOX1" -> "Parameters" -> "Motor", "Encoder"; "BOX1" -> "Variables".
class ProjectFixture : public ModelFixture {
 protected:
  ProjectFixture() { RunReady(); }

  TModelItem& box_ = AddItem(model_.Root(), "BOX1");
  TModelItem& parameters_ = AddItem(box_, "Parameters");
  TModelItem& motor_ = AddItem(parameters_, "Motor");
  TModelItem& encoder_ = AddItem(parameters_, "Encoder");
  TModelItem& variables_ = AddItem(box_, "Variables");
};

}  // namespace tav::test
