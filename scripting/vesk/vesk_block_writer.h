#pragma once

#include <memory>
#include <span>

#include "comm/blocks/block_writer.h"
#include "scripting/native/script_class_of.h"
#include "scripting/vesk/vesk_service_object.h"

namespace tav {

// The native object of "BlockWriter": writes blocks larger than a telegram to a drive's RAM,
// flash or enciphered flash area through a block writer of its own. "Put" or "PutEnc" names the
// target, "PutData", "PutHexData" (hexadecimal pairs) and "PutBinData" (bytes as they are) add
// the data, and "Execute" sends what is not sent yet, the script waiting for the transfer;
// "WriteBlock" does all of it at once. Hexadecimal text that is no such pairs raises before
// anything is sent.
class TVeskBlockWriter final : public TVeskServiceObject {
 public:
  TVeskBlockWriter(const TScriptSystemSource& system, TContextInterfaceImplementation& context);

  static std::span<const TScriptMethod<TVeskBlockWriter>> Methods();

  void GetResult(TContextInterfaceImplementation& context);
  // address, hexadecimal text, whether to flash
  void WriteBlock(TContextInterfaceImplementation& context);
  void Clear(TContextInterfaceImplementation& context);
  void Put(TContextInterfaceImplementation& context);
  void PutData(TContextInterfaceImplementation& context);
  void Execute(TContextInterfaceImplementation& context);
  void PutBinData(TContextInterfaceImplementation& context);
  void GetSize(TContextInterfaceImplementation& context);
  void PutEnc(TContextInterfaceImplementation& context);

 private:
  TBlockWriter& Writer() const;
  void Drop() override { writer_.reset(); }

  std::unique_ptr<TBlockWriter> writer_ = std::make_unique<TBlockWriter>();
};

using TVeskBlkWrScriptClass = TScriptClassOf<TVeskBlockWriter>;

}  // namespace tav
