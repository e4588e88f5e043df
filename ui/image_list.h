#pragma once

#include <string>
#include <vector>

#include "ui/component.h"

namespace tav {

// Images of one size, addressed by index, for list and tree views, tool bars and menus. An image
// is a freedesktop standard icon name ("document-open"), which the back end looks up in the
// desktop's icon theme; an index without a name shows no image.
class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, int width = 16, int height = 16)
      : TComponent(owner), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(icon_names_.size()); }
  int Add(const std::string& icon_name);  // the new index
  // Names the image at the index; the list grows to hold it.
  void SetIconName(int index, const std::string& icon_name);
  // The icon name at the index; empty for an index without an image or out of range (-1: none).
  const std::string& IconName(int index) const;

 private:
  int width_;
  int height_;
  std::vector<std::string> icon_names_;
};

}  // namespace tav
