// The pictures of the program's shared image list, shown with the Qt back end.
#include <QtGui/QIcon>
#include <string>

#include "device/model/program_images.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/qt/qt_convert.h"
#include "ui/image_list.h"

namespace tav {
namespace {

using ProgramImagesQtTest = test::QtFixture;

// The back end shows every picture the list names from the icon theme that it falls back on, or
// draws it as the style draws the control it stands for, so that the program shows them on any
// desktop.
TEST_F(ProgramImagesQtTest, EveryPictureOfTheListShowsFromTheIconTheme) {
  TImageList images(nullptr);
  AddProgramImages(images);
  int named = 0;
  for (int index = 0; index < images.Count(); ++index) {
    const std::string& name = images.IconName(index);
    if (name.empty()) continue;
    ++named;
    EXPECT_FALSE(ImageIcon(&images, index).isNull())
        << "image " << index << " \"" << name << "\"";
  }
  EXPECT_GT(named, 90);
}

}  // namespace
}  // namespace tav
