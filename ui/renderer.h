#pragma once

#include <memory>
#include <string>

#include "ui/control_peer.h"
#include "ui/graphics.h"

namespace tav {

class TCanvas;
class TControl;
class TMenu;
class TMenuPeer;

// A back end that shows controls; the null back end has none and keeps the pure model.
class TRenderer {
 public:
  virtual ~TRenderer() = default;
  virtual std::unique_ptr<TControlPeer> CreatePeer(TControl& control) = 0;
  virtual std::unique_ptr<TMenuPeer> CreateMenuPeer(TMenu& menu) = 0;
  // A canvas that draws nowhere and measures text as the screen's widgets do.
  virtual std::unique_ptr<TCanvas> CreateScreenCanvas() = 0;
  // The cursor over all of the program's windows (TApplication::Cursor).
  virtual void ShowScreenCursor(TCursor cursor) = 0;
  // The picture of the windows without an icon of their own (TApplication::IconFile).
  virtual void ShowProgramIcon(const std::string& file) = 0;
};

}  // namespace tav
