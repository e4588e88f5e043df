#pragma once

namespace tav {

// What a window keeps of its state for one tree entry while another entry is shown: handed to
// the view when the entry is shown, returned when it is hidden, owned by the entry in between.
class TViewData {
 public:
  virtual ~TViewData() = default;
};

}  // namespace tav
