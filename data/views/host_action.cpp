/*
 * Walks from the view's panel to the form that hosts it now and searches that form's action lists
 * in turn for the name, giving nullptr when a step finds nothing.
 */
#include "data/views/host_action.h"

#include "device/views/application_view.h"
#include "ui/action_list.h"
#include "ui/form.h"

namespace tav {

TAction* HostAction(const TApplicationView& view, const std::string& name) {
  const TControl* host = view.Panel() ? view.Panel()->Parent() : nullptr;
  const TForm* form = host ? host->ParentForm() : nullptr;
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    if (auto* actions = dynamic_cast<TActionList*>(form->Components(i))) {
      if (auto* action = dynamic_cast<TAction*>(actions->FindComponent(name))) return action;
    }
  }
  return nullptr;
}

}  // namespace tav
