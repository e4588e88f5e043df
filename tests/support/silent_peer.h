#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::test {

// The far end of a remote link as a test plays it: listens on its IPv4 address, takes one
// connection and says only what the test writes, or nothing.
class SilentPeer {
 public:
  // On a free port unless given; raises when it cannot listen there.
  explicit SilentPeer(const std::string& address = "127.0.0.1", uint16_t port = 0);
  ~SilentPeer();
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  uint16_t Port() const;
  // Takes the connection once it came within a generous bound; whether it came.
  bool Accept();
  // Whether count bytes came on the connection within a generous bound.
  bool Read(size_t count);
  bool Write(const std::string& bytes);  // whether all went out
  void Close();  // the connection, not the listening

 private:
  const int listener_;
  int accepted_ = -1;
};

}  // namespace tav::test
