#include "ui/picture.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <utility>

namespace tav {

TPicture TPicture::FromFile(const std::string& file) {
  TPicture picture;
  try {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    picture.data_ = std::move(bytes).str();
  } catch (const std::exception&) {  // a folder or a failing disk: the stream's buffer throws
    picture.data_.clear();
  }
  if (!picture.data_.empty()) picture.file_ = file;
  return picture;
}

}  // namespace tav
