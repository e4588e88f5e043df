#pragma once

#include <string>

namespace tav {

class TAction;
class TApplicationView;

// The action of that name of the window that shows the view now, or nullptr: the tool windows
// offer some of their host's actions (the object inspector) in their own menus.
TAction* HostAction(const TApplicationView& view, const std::string& name);

}  // namespace tav
