#pragma once

#include <cstdint>
#include <string>

#include "comm/blocks/block_reader.h"
#include "tools/loader/block_loader_plugin.h"

namespace tav {

class TVeskConnection;

// Reads drive RAM into the records' buffers, each record in blocks of its own.
class TMemoryReaderPlugin : public TBlockLoaderPlugin {
 public:
  TMemoryReaderPlugin(const TVeskConnection& connection, std::string drive);
  const char* ClassName() const override { return "TMemoryReaderPlugin"; }

 protected:
  bool IsReader() const override { return true; }
  void BeginBlock(uint32_t address) override { address_ = address; }
  void AddData(void* data, uint32_t count) override;
  void EndBlock() override { reader_.Execute(); }

 private:
  void Done();

  const TVeskConnection& connection_;
  TBlockReader reader_;
  uint32_t address_ = 0;  // of the block
  void* destination_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace tav
