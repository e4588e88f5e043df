/*
 * Reads and writes one archive entry: a fixed header, the name, then the data, plain or
 * enciphered. CreateFromStream parses the header and notes where the data lies, and GetData
 * decodes it on first demand. WriteTo writes the header, lets WriteData choose the source of the
 * data and then fills in the size; ReadFromWritten has to follow once the new file is in place.
 * Entries read from one archive share a file object and its position, so reading data starts with
 * a seek.
 */
#include "script/storage/sl_archive_entry.h"

#include <algorithm>
#include <optional>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/file_name_part.h"
#include "script/storage/sl_archive.h"
#include "script/text/sl_crypt_file.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_decoder.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {
// Counted in the entry's data size, so ReadText takes it off to get the length of the text.
constexpr int64_t kCryptHeaderSize = 8;
// Bounds the memory a copy needs, however large the data is.
constexpr int64_t kCopyPieceSize = 64 * 1024;

std::string LittleEndian(uint64_t value, int size) {
  std::string bytes;
  // LittleEndian(10, 2) gives the bytes 0A 00.
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// Keeps the file's cipher on while it lives.
class TCipherOn {
 public:
  explicit TCipherOn(TSLCryptFile& file) : file_(file) { file_.SetCipherOn(true); }
  // Runs on an exception too; otherwise the shared file would go on treating later plain reads,
  // such as headers, as enciphered.
  ~TCipherOn() { file_.SetCipherOn(false); }
  TCipherOn(const TCipherOn&) = delete;
  TCipherOn& operator=(const TCipherOn&) = delete;

 private:
  TSLCryptFile& file_;
};

// Copies count bytes, fewer when from ends first.
void CopyBytes(TSLCharStream& from, TSLCharStream& to, int64_t count) {
  while (count > 0) {
    const std::string piece = from.ReadString(std::min(count, kCopyPieceSize));
    // Without this, a source that ends early would loop forever, as count would no longer fall.
    if (piece.empty()) break;
    to.WriteString(piece);
    count -= static_cast<int64_t>(piece.size());
  }
}
}  // namespace

TSLArchiveEntry::TSLArchiveEntry(const TSLArchive& archive, std::string name)
    : archive_file_name_(archive.FileName()),
      debug_info_(archive.DebugInfo()),
      name_(std::move(name)) {}

TRef<TSLArchiveEntry> TSLArchiveEntry::CreateFromStream(const TSLArchive& archive,
                                                        TSLCryptFile* file) {
  auto entry = MakeRef<TSLArchiveEntry>(archive, std::string());
  entry->file_ = file;
  entry->ReadHeader(*file);
  // Comes after ReadHeader because EntryPath needs the name that was read there.
  entry->storage_id_ = CurrentStorageManager().StorageIDs().AddID(entry->EntryPath(), nullptr);
  return entry;
}

void TSLArchiveEntry::RaiseBadHeader(const std::string& problem) const {
  throw Exception(Format("%s.ReadHeader: %s", ClassName(), problem));
}

void TSLArchiveEntry::ReadHeader(TSLCryptFile& file) {
  const int64_t start = file.GetPosition();
  const int64_t available = file.GetSize() - start;
  // What there is of the magic and the version must match before a short file counts as cut.
  static const std::string kStart = LittleEndian(kMagic, 8) + LittleEndian(kVersion, 2);
  // With only 4 bytes left, those 4 are compared with the first 4 expected: a match is reported
  // below as a cut header, a mismatch as an invalid one.
  const std::string head =
      file.ReadString(std::min(available, static_cast<int64_t>(kStart.size())));
  if (head != kStart.substr(0, head.size()))
    RaiseBadHeader(Format("Invalid file header in archive '%s'", archive_file_name_));
  if (available < kHeaderSize)
    RaiseBadHeader(Format("archive '%s' ends inside an entry header", archive_file_name_));
  // Taken as unsigned so that a negative size turns into a huge one, which the check against the
  // end of the file refuses.
  const auto data_size = static_cast<uint64_t>(file.ReadInt64());
  const uint16_t name_length = file.ReadWord();
  const uint16_t extra_length = file.ReadWord();
  if (name_length == 0)
    RaiseBadHeader(Format("entry without a name in archive '%s'", archive_file_name_));
  // The sum is formed in 64 bits and is at most 22 + 65535 + 65535 = 131092, so it can't wrap.
  if (kHeaderSize + name_length + extra_length > available)
    RaiseBadHeader(Format("archive '%s' ends inside an entry header", archive_file_name_));
  name_ = file.ReadString(name_length);
  data_position_ = start + kHeaderSize + name_length + extra_length;
  // start + available is the file size, and the check above keeps data_position_ from passing it,
  // so the difference is not negative. In a file of 100 bytes, a header at 40 with a name of 4
  // bytes puts the data at 66 and allows it 34 bytes.
  if (data_size > static_cast<uint64_t>(start + available - data_position_)) {
    throw Exception(Format("%s.ReadHeader: data of entry '%s' runs past the end of archive '%s'",
                           ClassName(), name_, archive_file_name_));
  }
  data_size_ = static_cast<int64_t>(data_size);
  // Needs data_position_ and data_size_, so it can't move further up.
  format_ = StoredFormat();
  stored_format_ = format_;
  needs_decoding_ = true;
}

TSLObject* TSLArchiveEntry::GetData() {
  if (needs_decoding_) {
    // If decoding raises, the flag stays set and the next call tries again.
    data_ = Decode(debug_info_);
    needs_decoding_ = false;
  }
  return data_.Get();
}

TRef<TSLObject> TSLArchiveEntry::DecodeWithPositions() {
  // Without a file there is no stored text, and after SetData the stored text no longer matches
  // the value.
  if (!file_ || data_set_) return GetData();
  return Decode(true);
}

std::string TSLArchiveEntry::StoredText() { return file_ ? ReadText() : std::string(); }

void TSLArchiveEntry::SetData(TSLObject* value) {
  data_ = value;
  // WriteData prefers a kept text to the value, so an old one would be stored in place of the new
  // value.
  text_.clear();
  // Keeps GetData from replacing the new value with the stored one, and WriteData from copying the
  // old bytes.
  needs_decoding_ = false;
  data_set_ = true;
}

void TSLArchiveEntry::SetText(const std::string& text) {
  // Decoding comes first so that a bad text raises before anything changes; text_ is set last
  // because SetData clears it.
  SetData(DecodeText(text, false).Get());
  text_ = text;
}

TStorageFormat TSLArchiveEntry::StoredFormat() const {
  file_->Seek(data_position_);
  // Data shorter than the cipher header can't be enciphered, so it counts as plain without a look
  // at the file.
  return data_size_ >= kCryptHeaderSize ? file_->DetectFormat() : sfASCII;
}

std::string TSLArchiveEntry::ReadText() {
  // StoredFormat also moves the file to this entry's data, which the reads here rely on.
  if (StoredFormat() != sfEASCII) return file_->ReadString(data_size_);
  TCipherOn cipher(*file_);
  file_->ReadCryptHeader();
  return file_->ReadString(data_size_ - kCryptHeaderSize);
}

TRef<TSLObject> TSLArchiveEntry::Decode(bool with_positions) {
  // The decoder reads the entry's own bytes only, never on into the entries behind it.
  return DecodeText(ReadText(), with_positions);
}

TRef<TSLObject> TSLArchiveEntry::DecodeText(const std::string& script_text, bool with_positions) {
  auto text = MakeRef<TSLStringStream>();
  text->SetText(script_text);
  text->SetStorageID(storage_id_);
  text->SetStorageName(EntryPath());
  auto reader = MakeRef<TSLLookaheadStream>(text.Get());
  TStorageManager& manager = CurrentStorageManager();
  TRef<TSLObject> data = manager.Decoder().Decode(*reader, with_positions);
  manager.StorageIDs().SetData(storage_id_, data.Get());
  return data;
}

void TSLArchiveEntry::WriteTo(TSLCryptFile& file) {
  const int64_t entry_start = file.GetPosition();
  WriteHeader(file);
  const int64_t data_start = file.GetPosition();
  WriteData(file);
  const int64_t end = file.GetPosition();
  // The size is known only now, so WriteHeader put 0 there. The field follows 8 bytes of magic and
  // 2 of version: for an entry at 100 it is at 110. The second seek returns to the end, where the
  // next entry begins.
  file.Seek(entry_start + 10);  // the data size
  file.WriteInt64(end - data_start);
  file.Seek(end);
  // Kept apart from data_position_ and data_size_, which still describe the old file until
  // ReadFromWritten takes these over.
  written_position_ = data_start;
  written_size_ = end - data_start;
}

void TSLArchiveEntry::WriteHeader(TSLCryptFile& file) const {
  // A name the header cannot hold would make the archive unreadable.
  if (name_.empty() || name_.size() > UINT16_MAX) {
    throw Exception(Format("%s.WriteHeader: entry name '%s' can not be written", ClassName(),
                           name_.substr(0, 64)));
  }
  file.WriteInt64(kMagic);
  file.WriteWord(kVersion);
  file.WriteInt64(0);
  file.WriteWord(static_cast<uint16_t>(name_.size()));
  file.WriteWord(0);
  file.WriteString(name_);
}

void TSLArchiveEntry::WriteData(TSLCryptFile& file) {
  if (needs_decoding_ && format_ == stored_format_) {
    CopyStoredData(file);
    return;
  }
  GetData();  // a new format asks for the value
  // Declared out here so that the cipher covers whichever branch below writes, and goes off on
  // return, before WriteTo fills in the plain size field.
  std::optional<TCipherOn> cipher;
  if (format_ == sfEASCII) {
    cipher.emplace(file);
    file.WriteCryptHeader();
  }
  // The order is a precedence: a linked file wins over a kept text, and a kept text over encoding
  // the value.
  if (linked_) {
    CopyLinkedFile(file);
  } else if (!text_.empty()) {
    file.WriteString(text_);
  } else {
    CurrentStorageManager().Encoder().Encode(file, data_.Get());
  }
}

void TSLArchiveEntry::CopyStoredData(TSLCryptFile& file) {
  file_->Seek(data_position_);
  // The cipher is off in both files here, so enciphered data passes through unchanged and needs no
  // decoding.
  CopyBytes(*file_, file, data_size_);
}

void TSLArchiveEntry::CopyLinkedFile(TSLCryptFile& file) const {
  auto linked = MakeRef<TSLCharFile>();
  linked->SetFileName(EntryPath());
  linked->Open(saRead);
  CopyBytes(*linked, file, linked->GetSize());
  linked->Close();
}

void TSLArchiveEntry::ReadFromWritten(TSLCryptFile* file) {
  file_ = file;
  // needs_decoding_ is left alone: an entry copied without decoding is still decoded on demand,
  // now from the new file.
  stored_format_ = format_;
  data_position_ = written_position_;
  data_size_ = written_size_;
  data_set_ = false;
}

std::string TSLArchiveEntry::EntryPath() const {
  return ChangeFileExt(archive_file_name_, "") + "\\" + name_;
}

}  // namespace tav
