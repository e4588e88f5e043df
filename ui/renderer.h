#pragma once

#include <memory>

#include <string>

#include "ui/control_peer.h"
#include "ui/graphics.h"

namespace tav {

class TControl;
class TMenu;
class TMenuPeer;

// A back end that shows controls; the null back end has none and keeps the pure model.
class TRenderer {
 public:
  virtual ~TRenderer() = default;
  virtual std::unique_ptr<TControlPeer> CreatePeer(TControl& control) = 0;
  virtual std::unique_ptr<TMenuPeer> CreateMenuPeer(TMenu& menu) = 0;
  // The pixels the text takes in the font.
  virtual int TextWidth(const TFont& font, const std::string& text) const = 0;
};

// The width of the text on the application's back end; the null back end gives every
// character kNullCharWidth pixels.
inline constexpr int kNullCharWidth = 7;
int TextWidth(const TFont& font, const std::string& text);

}  // namespace tav
