/*
 * Measures text through the application's renderer or, without an application or renderer, at a
 * fixed width per byte.
 */
#include "ui/renderer.h"

#include "ui/application.h"

namespace tav {

int TextWidth(const TFont& font, const std::string& text) {
  const TApplication* application = Application();
  if (application && application->Renderer()) return application->Renderer()->TextWidth(font, text);
  return static_cast<int>(text.size()) * kNullCharWidth;
}

}  // namespace tav
