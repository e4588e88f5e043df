/*
 * Resolves a page's title at each call and stores no looked-up text.
 */
#include "tools/motor_wizard/wizard_page.h"

#include "tools/motor_wizard/wizard_value.h"

namespace tav {

std::string TWizardPage::GetCaption() const {
  return UseCaptionKey ? WizardText(CaptionKey) : Caption;
}

}  // namespace tav
