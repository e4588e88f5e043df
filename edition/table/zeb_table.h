#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curves/data/ruv_data_object.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_record.h"

namespace tav {

class TModelManager;
class TSLDictionary;

// The edition's position table: a few drive settings and an ordered list of motion commands,
// each a copy of a command definition of the edition data manager. Stored as the storable
// object "ZebTable" of version 1; the drive holds it as a 40-byte header image and one entry
// image per command. The two modified flags mean: not yet saved to a file (Modified), not yet
// saved to the drive's flash (Changed). GUI thread only.
class TZebTable : public TRuvDataObject {
 public:
  static constexpr char kTypeName[] = "ZebTable";
  static constexpr int32_t kVersion = 1;
  static constexpr int32_t kMaxCommands = 256;
  static constexpr size_t kHeaderImageSize = 40;

  // The table service's: empty, every setting 0, named "Untitled".
  explicit TZebTable(TModelManager& model);
  // A new table to edit: voltage 7200, named "Untitled".
  static TZebTable* CreateNew(TModelManager& model);
  ~TZebTable() override;

  std::string GetTypeName() const override { return kTypeName; }
  void SaveInfo(TSLDictionary& header) const override;
  void SaveData(TSLDictionary& data) const override;
  // {"Info": header, "Data": payload}, the form of configuration items and of the writer script.
  TRef<TSLDictionary> SaveToDictionary() const;
  // Reloads the table in place from a stored header (its "Name" names the table) and payload.
  // Raises "TZebTable.CreateOpen: unknown type or version!" unless the header is "ZebTable" of
  // version 1, and "TZebTable.CreateOpen: invalid table data (<key>)" for a payload that does
  // not fit (a missing key, a count beyond the array or 256, a command that is no record); the
  // table is unchanged then.
  void CreateOpen(const TSLDictionary& header, const TSLDictionary& payload);

  // The header image of an answer of 01h; the commands become "NOP" placeholders captioned
  // "Cmd0", "Cmd1", ... until the entries are read. A short image or a count over 256 raises
  // and leaves the table unchanged.
  void LoadFromImage(const std::string& image);
  // Request 11h: the sub-command and the header image, with the count as read from the drive.
  std::string SaveToImage() const;

  int32_t GetCommandCount() const { return static_cast<int32_t>(commands_.size()); }
  TSLRecord& GetCommand(int32_t index) const;  // 0-based; raises outside
  // Puts the record in place of command index, releasing the one there.
  void SetCommand(int32_t index, TRef<TSLRecord> record);
  // Set the key of command index only when its record has the key.
  void SetCommandInteger(int32_t index, const std::string& key, int64_t value);
  void SetCommandString(int32_t index, const std::string& key, const std::string& text);
  // The largest absolute "Value" of the commands; 0 for none.
  int64_t GetMaxValue() const;

  std::string TableName;
  int32_t CmdCount = 0;  // as read from the drive
  int32_t Voltage = 0;   // raw of device unit 11
  int32_t Payload = 0;   // raw of device unit 8
  int32_t Orientation = 0;  // raw of device unit 21, degrees
  int32_t ExtForce = 0;     // raw of device unit 9
  int32_t PGain = 0;
  int32_t DGain = 0;
  int32_t IGain = 0;

 private:
  TZebTable(TModelManager& model, int image_index, int modified_image_index);
  int32_t image_version_ = kVersion;  // the version word of the drive's header image
  std::vector<TRef<TSLRecord>> commands_;
};

}  // namespace tav
