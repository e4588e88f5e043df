#pragma once

#include <cstdint>
#include <vector>

#include "ui/component.h"

namespace tav {

// An image as pixels 0xAARRGGBB, row by row from the top.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

// Images of one size, addressed by index, for list and tree views, tool bars and menus.
class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, int width = 16, int height = 16)
      : TComponent(owner), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  int Add(const TBitmap& image);  // raises when the size differs; the new index
  // The image at the index, or nullptr for an index out of range (-1: no image).
  const TBitmap* Image(int index) const;

 private:
  int width_;
  int height_;
  std::vector<TBitmap> images_;
};

}  // namespace tav
