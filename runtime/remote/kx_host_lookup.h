#pragma once

#include <netinet/in.h>

#include <memory>
#include <string>

namespace tav {

// Looks up the IPv4 address of a host (a name or a dotted address) on a thread of its own, so
// that whoever waits for it can give up: a name server that does not answer then holds only that
// thread, which ends with the look-up.
class TKxHostLookup {
 public:
  explicit TKxHostLookup(const std::string& host);  // starts the look-up; raises without a thread

  // Readable once the look-up has ended.
  int Event() const;
  // The address found; raises the look-up's failure. Only once the look-up has ended.
  in_addr Address() const;

 private:
  struct TResult;
  std::shared_ptr<TResult> result_;  // shared with the look-up's thread
};

}  // namespace tav
