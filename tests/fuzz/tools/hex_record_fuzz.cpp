// Fuzz target: any bytes as an Intel HEX file. The reader ends with an end record or a format
// error, never reads a byte more than the file has, and no data record holds more bytes than a
// count can ask for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/loader/hex_record_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  tav::THexRecordReader reader(input);
  for (size_t records = 0;; ++records) {
    Check(records <= size);
    const tav::THexRecordKind kind = reader.Next();
    Check(reader.BytesRead() <= size);
    if (kind == tav::THexRecordKind::Data) Check(reader.Bytes().size() <= 255);
    if (kind == tav::THexRecordKind::End || kind == tav::THexRecordKind::FormatError) break;
  }
  return 0;
}
