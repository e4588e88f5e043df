/*
 * Converts the access and format names of a storage to their enum values, and formats back to
 * names. Input is compared in upper case; the lower-case names written here therefore read back as
 * the same format.
 */
#include "script/text/storage_format.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TStorageAccess StrToStorageAccess(const std::string& text) {
  const std::string upper = UpperCase(text);
  if (upper == "R") return saRead;
  if (upper == "W") return saWrite;
  if (upper == "RW") return saReadWrite;
  throw Exception(Format("illegal access attribute '%s'", upper));
}

TStorageFormat StrToStorageFormat(const std::string& text) {
  const std::string upper = UpperCase(text);
  if (upper == "ASCII") return sfASCII;
  if (upper == "EASCII") return sfEASCII;
  if (upper == "UNKNOWN") return sfUnknown;
  throw Exception(Format("unknown storage object format '%s'", text));
}

std::string StorageFormatToStr(TStorageFormat format) {
  switch (format) {
    case sfASCII:
      return "ascii";
    case sfEASCII:
      return "eascii";
    // Takes sfUnknown as well as numbers outside the enum.
    default:
      return "unknown";
  }
}

}  // namespace tav
