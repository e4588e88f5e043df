#pragma once

#include "ui/controls/paint_box.h"

namespace tav {

class TImageList;

// One picture of an image list, shown by its index; a left click fires OnClick, a double click
// OnDblClick. Index -1 or no list shows nothing.
class TImage : public TPaintBox {
 public:
  explicit TImage(TComponent* owner);

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);  // paints again only when the index changes

  void UserPaint(TCanvas& canvas) override;

 private:
  TImageList* images_ = nullptr;
  int image_index_ = -1;
};

}  // namespace tav
