#include "ui/picture.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace tav {

TPicture TPicture::FromFile(const std::string& file) {
  TPicture picture;
  try {
    std::ifstream stream(file, std::ios::binary);
    picture.data_.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {  // a folder or a failing disk: the stream's buffer throws
    picture.data_.clear();
  }
  if (!picture.data_.empty()) picture.file_ = file;
  return picture;
}

}  // namespace tav
