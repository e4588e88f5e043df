/*
 * Every failing step, of the stream or of the rename, ends in one local handler that deletes the
 * temporary and raises, so the target changes only through the final rename.
 */
#include "runtime/replace_text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "runtime/exception.h"
#include "runtime/temporary_name.h"
#include "runtime/text/format.h"

namespace tav {

void ReplaceTextFile(const std::string& file_name, const std::string& text) {
  const std::string temporary = TemporaryNameFor(file_name);
  const auto fail = [&] {
    // Read before the remove, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw Exception(Format("Cannot create file \"%s\". %s", file_name, reason));
  };
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) fail();
  }
  if (std::rename(temporary.c_str(), file_name.c_str()) != 0) fail();
}

}  // namespace tav
