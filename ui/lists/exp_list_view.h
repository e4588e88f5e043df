#pragma once

#include <functional>

#include "ui/lists/list_view.h"

namespace tav {

using TLVColumnResizeEvent = std::function<void(TComponent& sender, int column, int width)>;

// A list view that tells while the user resizes a column: when the drag begins, at each step
// and when it ends, with the column's index and width as set (-1 where unknown).
class TExpListView : public TListView {
 public:
  explicit TExpListView(TComponent* owner) : TListView(owner) {}

  TLVColumnResizeEvent OnBeginColumnResize;
  TLVColumnResizeEvent OnEndColumnResize;
  TLVColumnResizeEvent OnColumnResize;

  void UserColumnTrack(TColumnTrack track, int column, int width) override;

 protected:
  virtual void BeginColumnResize(int column, int width);
  virtual void EndColumnResize(int column, int width);
  virtual void ColumnResize(int column, int width);
};

}  // namespace tav
