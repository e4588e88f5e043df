/*
 * Checks how an image control chooses between a picture file and an entry of an image list. Each
 * test sets the control up in code, paints it on a fresh recording canvas and compares the records
 * as one string, so that kind, source, position and order are checked together.
 */
#include "ui/controls/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "ui/image_list.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

class ImageTest : public testing::Test {
 protected:
  // What the image draws, as kind and text of each record.
  std::string Painted() {
    TRecordingCanvas canvas;
    image_.UserPaint(canvas);
    std::string painted;
    for (const TRecordingCanvas::TRecord& record : canvas.Records()) {
      painted += (record.Kind == TRecordingCanvas::rkPicture ? "picture " : "image ") +
                 record.Text + " at " + std::to_string(record.Rect.Left) + "," +
                 std::to_string(record.Rect.Top) + ";";
    }
    return painted;
  }

  test::TTempFolder folder_;
  TImageList images_{nullptr};
  TImage image_{nullptr};
};

TEST_F(ImageTest, APictureFileIsReadOnceAndDrawnAtTheTopLeftBeforeTheListsImage) {
  folder_.WriteFile("Slider.png", "\x89PNG picture bytes");
  image_.SetImages(&images_);
  image_.SetImageIndex(3);
  EXPECT_EQ(Painted(), "image 3 at 0,0;");

  // Index 3 of the list is still set, so the single record expected below shows that the picture
  // replaces the list's image.
  image_.SetPictureFile(folder_.Path("Slider.png"));
  folder_.WriteFile("Slider.png", "changed later");
  // The file has changed since, so the bytes must have been kept from SetPictureFile() on.
  EXPECT_EQ(image_.Picture().Data(), "\x89PNG picture bytes");
  EXPECT_EQ(Painted(), "picture " + folder_.Path("Slider.png") + " at 0,0;");
}

TEST_F(ImageTest, AFileThatCannotBeReadShowsNothing) {
  folder_.WriteFile("Empty.png", "");
  std::filesystem::create_directory(folder_.Path("Pictures"));
  // A folder exists but has no bytes to read, and the empty string names no file.
  for (const std::string& file : {folder_.Path("Missing.png"), folder_.Path("Empty.png"),
                                  folder_.Path("Pictures"), std::string()}) {
    image_.SetPictureFile(file);
    EXPECT_TRUE(image_.Picture().Empty()) << file;
    EXPECT_EQ(image_.Picture().File(), "") << file;
    EXPECT_EQ(Painted(), "") << file;
  }
}

}  // namespace
}  // namespace tav
