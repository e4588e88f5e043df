#pragma once

#include <string>

#include "ui/controls/paint_box.h"
#include "ui/picture.h"

namespace tav {

class TImageList;

// A picture read from a file, or else one picture of an image list shown by its index; a left
// click fires OnClick, a double click OnDblClick. A file that cannot be read, index -1 or no list
// shows nothing.
class TImage : public TPaintBox {
 public:
  explicit TImage(TComponent* owner);

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);  // paints again only when the index changes
  const TPicture& Picture() const { return picture_; }
  void SetPictureFile(const std::string& file);  // a Linux path

  void UserPaint(TCanvas& canvas) override;

 private:
  TImageList* images_ = nullptr;
  int image_index_ = -1;
  TPicture picture_;
};

}  // namespace tav
