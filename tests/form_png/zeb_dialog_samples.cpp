/*
 * Opens one of the edition's setup dialogs, chosen by name, on the position table service of the
 * window's current device. The service must first report that it started and hold a nonzero
 * controller state; then its setup is loaded, and only after that is a dialog built on it. Both
 * waits share one helper, which drives the manual clock and the message queue between checks.
 */
#include "tests/form_png/zeb_dialog_samples.h"

#include <functional>
#include <string>

#include "app/forms/tree_app_form.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"
#include "edition/forms/setup/zeb_act_setup_mp_motor_form.h"
#include "edition/forms/setup/zeb_adv_set_form.h"
#include "edition/forms/setup/zeb_io_setup_mp_form.h"
#include "edition/forms/setup/zeb_io_setup_mt_form.h"
#include "edition/forms/setup/zeb_rr_setup_form.h"
#include "edition/forms/setup/zeb_teach_form.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "tests/form_png/program_wait.h"
#include "tests/support/manual_timer_clock.h"
#include "ui/application.h"

namespace tav::form_png {

namespace {
// Fits dialogs whose Setup takes service, units and texts. The teach-in dialog's Setup takes no
// units, so it is built separately.
template <typename TDialog>
TForm* ShowSetup(TTreeAppForm& window, TZebService& service, TSLDictionary& texts) {
  auto* dialog = new TDialog(&window);
  dialog->Setup(service, *UnitManager, texts);
  dialog->Show();
  return dialog;
}

// Runs until done holds, the clock moving on while the service awaits no answer; false when the
// wait for what gave up.
bool RunServiceUntil(TZebService& service, test::ManualTimerClock& clock,
                     const std::function<bool()>& done, const std::string& what) {
  return Await(
      [&] {
        const TZebRequestState state = service.RequestState();
        // While a request is out the clock stands still, so waiting for its answer uses up no time
        // on it.
        if (state == zsIdle || state == zsPause) clock.Advance(20);
        RequireApplication().Post([] {});
        return done();
      },
      what);
}

}  // namespace

TForm* ShowZebDialog(TTreeAppForm& window, const std::string& name,
                     test::ManualTimerClock& clock) {
  // A cast to a reference: a service of another type throws std::bad_cast here rather than
  // yielding null.
  auto& service = dynamic_cast<TZebService&>(window.CurrentDevice()->GetService("ZebService"));
  if (!RunServiceUntil(
          service, clock,
          [&service] {
            return service.GetServiceStatus() == ssStarted && service.ControllerState != 0;
          },
          "the position table service's start")) {
    return nullptr;
  }
  service.LoadSetup();
  TSLDictionary& texts = *ZebManager->FindLanguage("English");
  if (name == "ZebIOSetupMTForm") return ShowSetup<TZebIOSetupMTForm>(window, service, texts);
  if (name == "ZebIOSetupMPForm") return ShowSetup<TZebIOSetupMPForm>(window, service, texts);
  if (name == "ZebRRSetupForm") return ShowSetup<TZebRRSetupForm>(window, service, texts);
  if (name == "ZebActSetupMPMotorForm") {
    return ShowSetup<TZebActSetupMPMotorForm>(window, service, texts);
  }
  if (name == "ZebActSetupMPModuleForm") {
    return ShowSetup<TZebActSetupMPModuleForm>(window, service, texts);
  }
  if (name == "ZebAdvSetForm") return ShowSetup<TZebAdvSetForm>(window, service, texts);
  if (name == "ZebTeachForm") {
    auto* dialog = new TZebTeachForm(&window);
    dialog->Setup(service, texts);
    dialog->Show();
    // The dialog counts as ready once its position label has text; null here means the label
    // stayed empty, not that no dialog was created.
    const bool shown = RunServiceUntil(
        service, clock, [dialog] { return !dialog->ActPosLabel->Caption().empty(); },
        "the teach-in dialog's actual position");
    return shown ? dialog : nullptr;
  }
  // A name that matches no case exactly ends here, with the setup already loaded.
  return nullptr;
}

}  // namespace tav::form_png
