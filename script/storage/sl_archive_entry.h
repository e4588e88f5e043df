#pragma once

#include <cstdint>
#include <string>

#include "script/composites/sl_held_value.h"
#include "runtime/objects/ref_obj.h"
#include "script/text/sl_crypt_file.h"
#include "script/values/sl_object.h"
#include "script/text/storage_format.h"

namespace tav {

class TSLArchive;

// One named entry of an archive file. An entry read from a file keeps only where its data
// lies: its value is decoded the first time it is asked for, and an entry nobody asked for is
// copied byte for byte when the archive is written again, so that data that is not script
// text (the image of a linked file) survives. A format chosen for it since it was read holds
// when it is written: the value is then decoded and written in that format. A linked entry
// takes its data from the file named by the archive's name without extension, "\" and the
// entry's name, each time it is written.
//
// Layout in the file, little-endian: magic 0x4414C53 (8 bytes), version 10 (2), data size D
// (8), name length N (2), extra length X (2; 0 when written), the name, X extra bytes, D bytes
// of data.
class TSLArchiveEntry final : public TSLObject {
 public:
  static constexpr int64_t kMagic = 0x4414C53;
  static constexpr uint16_t kVersion = 10;
  static constexpr int64_t kHeaderSize = 22;

  // A new entry of the archive: format ascii, no data.
  TSLArchiveEntry(const TSLArchive& archive, std::string name);
  // The entry whose header starts at the file's position, which the entry keeps to read its
  // data from. A header that is not one, or that runs past the end of the file, raises a
  // message that names the archive.
  static TRef<TSLArchiveEntry> CreateFromStream(const TSLArchive& archive, TSLCryptFile* file);

  const std::string& GetName() const { return name_; }
  TStorageFormat GetFormat() const { return format_; }
  void SetFormat(TStorageFormat format) { format_ = format; }
  // The value, decoded first when it is still in the file.
  TSLObject* GetData();
  // A copy of the value decoded anew from the stored text with element positions, which the
  // entry's storage ID then names; the value itself when it was set since it was stored.
  TRef<TSLObject> DecodeWithPositions();
  // The stored script text, deciphered; "" for an entry never stored.
  std::string StoredText();
  void SetData(TSLObject* value);
  // The value of the script text, which the entry then stores as it is, comments and lines kept,
  // so that the positions of a value decoded from it name the lines of its source (an error in a
  // shipped script names its file and line). A text that does not decode raises and changes
  // nothing.
  void SetText(const std::string& text);
  bool IsLinked() const { return linked_; }
  void SetLinked(bool linked) { linked_ = linked; }
  bool NeedsDecoding() const { return needs_decoding_; }
  int64_t DataPosition() const { return data_position_; }
  int64_t DataSize() const { return data_size_; }

  // Writes the entry at the file's position.
  void WriteTo(TSLCryptFile& file);
  // The file the entry was last written to is now the archive's: data still to be decoded is
  // read from there.
  void ReadFromWritten(TSLCryptFile* file);

 private:
  void ReadHeader(TSLCryptFile& file);
  // The format of the data in the file, detected at its start.
  TStorageFormat StoredFormat() const;
  // The stored text decoded; the storage ID names the value from now on.
  TRef<TSLObject> Decode(bool with_positions);
  TRef<TSLObject> DecodeText(const std::string& text, bool with_positions);
  // The entry's script text, deciphered.
  std::string ReadText();
  void WriteHeader(TSLCryptFile& file) const;
  void WriteData(TSLCryptFile& file);
  void CopyStoredData(TSLCryptFile& file);
  void CopyLinkedFile(TSLCryptFile& file) const;
  // The path of the entry as a file beside the archive: the archive's name without extension,
  // "\" and the entry's name.
  std::string EntryPath() const;
  [[noreturn]] void RaiseBadHeader(const std::string& problem) const;

  std::string archive_file_name_;
  bool debug_info_;
  TRef<TSLCryptFile> file_;  // where the data read lies; none for a new entry
  uint16_t storage_id_ = 0;
  std::string name_;
  TSLHeldValue data_;
  std::string text_;  // set: written as it is, in place of the value's encoding
  TStorageFormat format_ = sfASCII;
  TStorageFormat stored_format_ = sfASCII;  // of the data in the file
  bool linked_ = false;
  bool needs_decoding_ = false;
  bool data_set_ = false;  // since the data was last read or written
  int64_t data_position_ = 0;
  int64_t data_size_ = 0;
  int64_t written_position_ = 0;  // where WriteTo put the data
  int64_t written_size_ = 0;
};

}  // namespace tav
