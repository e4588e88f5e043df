#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "script/text/encoder_interface.h"
#include "script/values/sl_object.h"

namespace tav {

class TSLCharStream;
class TSLComposite;

// Writes a script value, with everything it holds, as script text that the decoder reads back
// into an equal graph. Every token is followed by one blank; no line breaks. A composite met a
// second time in the same run is written as a back reference ("@" and its number).
//
// What the decoder could not read back is refused before it is written: names that are not
// names of the text, a literal name or a composite name it would cut short, a composite name
// used twice, a real that has no written form, composites nested too deep.
class TSLStreamEncoder final : public TSLObject, public TEncoderInterface {
 public:
  static constexpr int32_t kMaxDepth = 10000;

  using TSLObject::Encode;
  // One run: writes object (nullptr: the absent value) at the stream's position. What was
  // written before a failure stays in the stream.
  void Encode(TSLCharStream& stream, const TSLObject* object);

  // Raises "TSLStreamEncoder.CheckIdent: illegal ident '<name>'" unless name is a name start
  // followed by name characters, each separator followed by a name start or ending the name.
  static void CheckIdent(const std::string& name);

  void EncodeInteger(int64_t value) override;
  void EncodeReal(double value) override;
  void EncodeString(const std::string& text) override;
  void EncodeBoolean(bool value) override;
  void EncodeIdent(const std::string& name, bool executable) override;
  void EncodeObject(const TSLObject* object) override;
  void BeginComposite(char type) override;
  void EndComposite() override;

 private:
  void EncodeComposite(const TSLComposite& composite);
  // Opens the brackets of the next composite of the run; composite is nullptr for one written
  // part by part.
  void OpenComposite(const TSLComposite* composite, char type);
  void CheckCompositeName(const std::string& name);
  void Flush();

  std::vector<const TSLComposite*> written_;         // in the order of their brackets, from 1
  std::unordered_set<std::string> composite_names_;  // in lower case
  TSLCharStream* stream_ = nullptr;
  std::string text_;  // written, not yet handed to the stream
  int32_t depth_ = 0;
};

}  // namespace tav
