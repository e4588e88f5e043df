#pragma once

#include <optional>

#include "ui/graphics.h"

namespace tav {

// What of a control changed, for its peer to show. Index names the item, line or panel where
// the aspect has one, else -1.
enum TAspect {
  asBounds,
  asVisible,
  asEnabled,
  asText,  // caption or text
  asFont,
  asColor,  // the background colour
  asFocus,  // the control takes the keyboard focus
  asReadOnly,
  asItems,      // the whole item list
  asItemAdded,  // one item added at index (the others moved down)
  asItem,       // the item at index changed
  asItemDeleted,
  asColumns,    // columns, column widths, the grid's dimensions
  asSelection,  // item index, selected items, active page, current cell
  asChecked,
  asValue,   // position, value, range
  asCaret,   // move the caret and scroll it into view
  asPaint,   // paint again
  asModal,   // a form became or stopped being modal
  asMenu,    // a form's main menu was set
  asImages,  // an image list was attached
  asCursor,  // the mouse cursor over the control
  asHint,    // the short help shown while the mouse rests on the control
  asWindow,  // a form's window state, border icons, minimum size or icon
  asFront,   // a shown form's window comes to the front and takes the focus
};

// Where a cell of a list shows: its rectangle, and whether it lies whole in the rows' area, below
// the column headers and above the list's bottom edge.
struct TCellPlace {
  TRect Rect;
  bool Shown = false;
};

// The back end's side of one control: shows the model's state. User actions come back through
// the control's methods whose names begin with "User".
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Changed(TAspect aspect, int index) = 0;
  // The least width and height that show the control's own text whole, with what goes with it
  // (frame, check mark, image); 0 where the back end does not measure or the text is not the
  // control's to fit.
  virtual int TextWidth() const { return 0; }
  virtual int TextHeight() const { return 0; }
  // Where a list's row shows its cell of the column, in the control's coordinates; nothing where
  // the back end does not place rows.
  virtual std::optional<TCellPlace> ItemRect(int /*index*/, int /*column*/) const {
    return std::nullopt;
  }
};

}  // namespace tav
