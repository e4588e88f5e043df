#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "script/text/dbg_info.h"

namespace tav {

class TSLLookaheadStream;
class TSLObject;

// What scanners call to hand the decoder the tokens they recognise.
class TDecoderInterface {
 public:
  virtual ~TDecoderInterface() = default;
  // A value read; the decoder retains it.
  virtual void AddObject(TSLObject* object) = 0;
  // An opening bracket: letter "A" to "Z", the composite's name ("" for none).
  virtual void OpenComposite(char letter, const std::string& name,
                             std::unique_ptr<TDbgInfo> debug_info) = 0;
  virtual void CloseComposite() = 0;
  // The index-th composite opened so far in the text; 0 is the absent value.
  virtual void AddReference(int64_t index) = 0;
  // The composite opened earlier in the text under this name.
  virtual void AddNamedReference(const std::string& name) = 0;
  virtual TSLLookaheadStream& GetStream() = 0;
};

}  // namespace tav
