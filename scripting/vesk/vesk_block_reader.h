#pragma once

#include <memory>
#include <span>
#include <string>

#include "comm/blocks/block_reader.h"
#include "scripting/native/script_class_of.h"
#include "scripting/vesk/vesk_service_object.h"

namespace tav {

// The native object of "BlockReader": reads blocks of a drive's RAM larger than a telegram
// through a block reader of its own. "ReadBlock" (address, words of two bytes) or "Setup"
// (address, bytes) and "Execute" read, the script waiting for the transfer; "GetData" then gives
// the bytes as 16-bit values, low byte first, and "GetBinData" and "GetHexData" hand them out
// piece by piece from a cursor that "Reset" rewinds, the last piece cut short where the bytes
// end. After a failed transfer "GetResult" gives its result and "GetData" an empty array.
class TVeskBlockReader : public TVeskServiceObject {
 public:
  TVeskBlockReader(const TScriptSystemSource& system, TContextInterfaceImplementation& context)
      : TVeskBlockReader(system, context, "BlockReader", std::make_unique<TBlockReader>()) {}

  static std::span<const TScriptMethod<TVeskBlockReader>> Methods();

  void GetData(TContextInterfaceImplementation& context);
  void GetResult(TContextInterfaceImplementation& context);
  void ReadBlock(TContextInterfaceImplementation& context);
  void Reset(TContextInterfaceImplementation& context);
  void GetBinData(TContextInterfaceImplementation& context);
  void GetHexData(TContextInterfaceImplementation& context);
  void GetSize(TContextInterfaceImplementation& context);
  void Setup(TContextInterfaceImplementation& context);
  void Execute(TContextInterfaceImplementation& context);

 protected:
  TVeskBlockReader(const TScriptSystemSource& system, TContextInterfaceImplementation& context,
                   std::string class_name, std::unique_ptr<TBlockReader> reader);

 private:
  TBlockReader& Reader() const;
  // Up to the popped count of the bytes not yet handed out.
  std::string PopPiece(TContextInterfaceImplementation& context, const char* method);
  void Drop() override { reader_.reset(); }

  std::unique_ptr<TBlockReader> reader_;
};

// The native object of "FlashBlockReader": the same on the drive's flash, "ReadFlashBlock" in
// place of "ReadBlock".
class TVeskFlashBlockReader final : public TVeskBlockReader {
 public:
  TVeskFlashBlockReader(const TScriptSystemSource& system,
                        TContextInterfaceImplementation& context)
      : TVeskBlockReader(system, context, "FlashBlockReader",
                         std::make_unique<TFlashBlockReader>()) {}

  static std::span<const TScriptMethod<TVeskFlashBlockReader>> Methods();
};

using TVeskBlkRdScriptClass = TScriptClassOf<TVeskBlockReader>;
using TVeskFlashBlkRdScriptClass = TScriptClassOf<TVeskFlashBlockReader>;

}  // namespace tav
