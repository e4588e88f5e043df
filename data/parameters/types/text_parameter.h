#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_str_parameter.h"

namespace tav {

// The value of a parameter that the drive holds as a text of at most MaxSize characters, on any
// base: the default ("DefValue", a string) and "MaxSize" (an integer, its low 8 bits) from the
// record, both required, and a pending and a current text of at most 64 characters. The drive
// carries it by the string commands 0x15 and 0x16 where its connection has them (generation
// 4x): a read names MaxSize, a write ends with a 0 byte when the text is shorter than MaxSize.
// Else it goes by 0x88 and 0x89 (generations 2x and 3x), without terminator; with neither it is
// not sent. An answer's text ends at 64 characters or before its first 0 byte.
template <class TBase>
class TTextParameter : public TBase {
 public:
  static constexpr size_t kMaxText = TParameterValueText::kMaxValue;

  TTextParameter(TParameterService& service, const TSLNamedCollection& definition);

  // The current text; raises "Parameter not valid" while it is not valid.
  std::string GetStringValue() const override;
  // The pending text: the first 64 characters.
  void SetStringValue(const std::string& text) override;
  // The default in every display mode and unit system, without unit.
  TParameterValueText GetDefaultText(TUnitSystem system, const std::string& mode) const override;
  std::string GetRawText(const std::string& /*mode*/) const override { return ""; }
  void SetDefault(TUnitSystem system) override;
  // Sets changed when the text differs in any character or the node was not valid, and valid.
  void ApplyValue() override;

  bool ReadFromDevice(TParameter::TDone done) override;
  void ReadDone(TVeskActor& actor) override;
  bool WriteToDevice(TParameter::TDone done) override;
  void WriteDone(TVeskActor& actor, int32_t kind) override;

  uint8_t MaxSize() const { return max_size_; }
  const std::string& PendingText() const { return pending_; }

 protected:
  // Called with the text that a read or a write is about to make current.
  virtual void TextTaken(const std::string& /*text*/) {}

 private:
  // Whether the drive's connection has the string commands.
  bool HasStringCommands() const;

  std::string def_;
  uint8_t max_size_;
  std::string pending_;
  std::string current_;
};

extern template class TTextParameter<TGenericStrParameter>;
extern template class TTextParameter<TGenericDirParameter>;

}  // namespace tav
