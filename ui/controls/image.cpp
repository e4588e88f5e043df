/*
 * Draws a picture read from a file or, while that is empty, one of an image list. The setters only
 * store and invalidate; UserPaint chooses the source each time it runs. The list is held by plain
 * pointer and not freed here.
 */
#include "ui/controls/image.h"

#include "ui/image_list.h"

namespace tav {

TImage::TImage(TComponent* owner) : TPaintBox(owner) { SetBounds(0, 0, 16, 16); }

void TImage::SetImages(TImageList* images) {
  if (images == images_) return;
  images_ = images;
  Invalidate();
}

void TImage::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Invalidate();
}

void TImage::SetPictureFile(const std::string& file) {
  picture_ = TPicture::FromFile(file);
  Invalidate();
}

void TImage::UserPaint(TCanvas& canvas) {
  if (!picture_.Empty()) {
    canvas.DrawPicture(0, 0, picture_);
  } else if (images_ && image_index_ >= 0) {
    canvas.Draw(0, 0, *images_, image_index_);
  }
  // OnPaint runs last, so that its drawing lies over the image.
  TPaintBox::UserPaint(canvas);
}

}  // namespace tav
