#pragma once

#include <string>

namespace tav {

// A picture read from an image file (PNG), kept as the file's bytes, which the back end decodes
// when it draws it. A file that cannot be read gives an empty picture, which draws nothing.
class TPicture {
 public:
  TPicture() = default;
  static TPicture FromFile(const std::string& file);  // a Linux path

  const std::string& File() const { return file_; }
  const std::string& Data() const { return data_; }
  bool Empty() const { return data_.empty(); }

 private:
  std::string file_;
  std::string data_;
};

}  // namespace tav
