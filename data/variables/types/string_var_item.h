#pragma once

#include <cstdint>
#include <string>

#include "data/variables/var_item.h"

namespace tav {

// A text variable of at most MaxSize bytes (8 when created), shown up to its first zero byte. On
// drives of protocol generation 4x a device variable travels by the string commands 15 and 16.
class TStringVarItem final : public TVarItem {
 public:
  TStringVarItem(TVariableService& service, TVarKind kind, TDirItem& section);

  int32_t MaxSize() const { return max_size_; }
  // MaxSize and DataSize; Data becomes that many zero bytes. A size outside 0 to 255 (a read
  // names its length in one byte) raises "MaxSize <n> out of range (0 to 255)".
  void SetMaxSize(int64_t size);
  int32_t GetDataSize() const override { return max_size_; }

  std::string DataToText(const std::string& data) const override;
  // MaxSize bytes: the text cut after MaxSize, padded with zero bytes.
  std::string TextToData(const std::string& text) const override;
  // Data as given, shorter ones too; more than MaxSize bytes raise
  // "internal error: data size error".
  void SetData(const std::string& data) override;
  // "VarType", "Data", "MaxSize", "Caption", "Permission" and the address or UPID.
  TRef<TSLDictionary> GetDefinition() const override;
  // "MaxSize" is required and read first.
  void LoadDefinition(const TSLNamedCollection& definition) override;

  // Also 10 MaxSize.
  std::string GetPropertyText(int32_t index) const override;

 protected:
  void PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const override;
  void PutReadRequest(TVeskActor& actor, const TVeskConnection& connection) const override;
  // The answer cut or padded with zero bytes to MaxSize, so that a drive's longer text cannot
  // stop the batch.
  std::string ReadAnswer(TVeskActor& actor, const TVeskConnection& connection) const override;

 private:
  int32_t max_size_ = 0;
};

}  // namespace tav
