/*
 * Maps the block steps of its base class onto a block writer: BeginBlock picks the target, AddData
 * appends bytes, EndBlock starts the write and its result goes to BlockDone.
 */
#include "tools/loader/memory_writer_plugin.h"

#include <utility>

#include "comm/client/vesk_connection.h"

namespace tav {

TMemoryWriterPlugin::TMemoryWriterPlugin(const TVeskConnection& connection, std::string drive,
                                         bool flash, bool enciphered)
    : TBlockLoaderPlugin(connection.GetWordSize(), connection.GetAddressUnitsPerWord(),
                         std::move(drive)),
      connection_(connection),
      flash_(flash),
      enciphered_(enciphered) {
  writer_.OnDone = [this](TBlockWriter& writer) { BlockDone(writer.Result()); };
}

void TMemoryWriterPlugin::BeginBlock(uint32_t address) {
  // Tested first, so with both flags set, as for WriteFlashEnc, flash_ has no say here.
  if (enciphered_) {
    writer_.PutEnc(connection_, address);
  } else {
    writer_.Put(connection_, address, flash_);
  }
}

void TMemoryWriterPlugin::AddData(void* data, uint32_t count) {
  writer_.PutData(data, static_cast<int32_t>(count));
}

void TMemoryWriterPlugin::EndBlock() { writer_.Execute(); }

}  // namespace tav
