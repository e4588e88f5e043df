#include "ui/image_list.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

int TImageList::Add(const TBitmap& image) {
  if (image.Width != width_ || image.Height != height_ ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height) {
    throw Exception(Format("%s.Add: the image is not %dx%d pixels", Name(), width_, height_));
  }
  images_.push_back(image);
  return Count() - 1;
}

const TBitmap* TImageList::Image(int index) const {
  return index >= 0 && index < Count() ? &images_[index] : nullptr;
}

}  // namespace tav
