#pragma once

#include <cstdint>
#include <string>

#include "comm/blocks/block_writer.h"
#include "tools/loader/block_loader_plugin.h"

namespace tav {

class TVeskConnection;

// Writes the records to RAM, to flash or, with the bytes passed as they are, to the enciphered
// flash area, one block at a time through a block writer.
class TMemoryWriterPlugin : public TBlockLoaderPlugin {
 public:
  TMemoryWriterPlugin(const TVeskConnection& connection, std::string drive, bool flash,
                      bool enciphered);
  const char* ClassName() const override { return "TMemoryWriterPlugin"; }

 protected:
  const char* Memory() const override { return flash_ ? "flash" : "memory"; }
  void BeginBlock(uint32_t address) override;
  void AddData(void* data, uint32_t count) override;
  void EndBlock() override;

 private:
  const TVeskConnection& connection_;
  const bool flash_;
  const bool enciphered_;
  TBlockWriter writer_;
};

}  // namespace tav
