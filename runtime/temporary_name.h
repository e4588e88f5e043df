#pragma once

#include <string>

namespace tav {

// The name of the temporary that a file is written to before it replaces the file: beside it,
// and unique to the process and the call, so that two writers of one file (two programs saving
// the same settings or a log of the same second) never rename each other's half-written data.
std::string TemporaryNameFor(const std::string& file_name);
// Whether a file of that Linux path can be written (made or replaced through its temporary):
// raises "the folder '<folder>' does not exist", "'<file>' is a folder" or "'<file>' cannot be
// written: <the system's reason>" when not, leaving nothing behind.
void CheckWritable(const std::string& file_name);

}  // namespace tav
