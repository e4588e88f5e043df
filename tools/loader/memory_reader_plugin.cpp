/*
 * Reads each block into a buffer through a block reader: BeginBlock keeps the address, AddData
 * files the request, EndBlock starts it and Done copies the bytes out.
 */
#include "tools/loader/memory_reader_plugin.h"

#include <utility>

#include "comm/client/vesk_connection.h"

namespace tav {

TMemoryReaderPlugin::TMemoryReaderPlugin(const TVeskConnection& connection, std::string drive)
    : TBlockLoaderPlugin(connection.GetWordSize(), connection.GetAddressUnitsPerWord(),
                         std::move(drive)),
      connection_(connection) {
  reader_.OnDone = [this](TBlockReader&) { Done(); };
}

void TMemoryReaderPlugin::AddData(void* data, uint32_t count) {
  destination_ = data;
  count_ = count;
  reader_.Clear();
  reader_.Put(connection_, address_, count);
}

void TMemoryReaderPlugin::Done() {
  // Copied only on result 0; after a failure the record's buffer stays untouched.
  if (reader_.Result() == 0) reader_.ReadBytes(destination_, static_cast<int32_t>(count_));
  BlockDone(reader_.Result());
}

}  // namespace tav
