#pragma once

#include <string>

namespace tav {
class TForm;
class TTreeAppForm;
}  // namespace tav

namespace tav::test {
class ManualTimerClock;
}  // namespace tav::test

namespace tav::form_png {

// Shows the edition dialog of the name after its Setup on the position table service of the
// window's device, once the service has polled the drive's status (the clock moving on while no
// answer is awaited); nullptr for another name, or when a wait for the drive gave up.
TForm* ShowZebDialog(TTreeAppForm& window, const std::string& name,
                     test::ManualTimerClock& clock);

}  // namespace tav::form_png
