// Fuzz target: any bytes as the text a peer sends over the remote link, handed to the frame
// reader in pieces whose size the first byte chooses (0: all at once). Frames are cut until the
// stream ends or a frame cannot be trusted. Every frame cut carries no domain and, encoded again,
// gives back the very characters it was cut from; a stream that ends without a fault was cut
// whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/exception.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_remote_buffer.h"
#include "runtime/remote/kx_remote_message_converter.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!MessagePool) {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
  }
  if (size == 0) return 0;
  const size_t piece = data[0] == 0 ? size : data[0];
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  TKxRemoteBuffer buffer;
  size_t cut = 0;  // characters of the stream cut into frames so far
  const auto cut_frames = [&] {
    while (TKxMessage* message = buffer.GetFrame()) {
      const std::string frame = TKxRemoteMessageConverter::Encode(*message);
      Check(stream.substr(cut, frame.size()) == frame);
      Check(message->SourceDomain() == 0 && message->ReceiverDomain() == 0);
      cut += frame.size();
      KxReleaseMessage(message);
    }
  };
  try {
    for (size_t at = 0; at < stream.size(); at += piece) {
      buffer.AddText(stream.substr(at, piece));
      cut_frames();
    }
    buffer.EndText();
    cut_frames();
    Check(buffer.Ended() && cut == stream.size());
  } catch (const Exception&) {
    // A frame that cannot be trusted: the link closes there.
  }
  return 0;
}
