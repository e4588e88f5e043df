/*
 * Resolves a host name on a thread of its own, so that the caller can wait on a descriptor instead
 * of blocking. The thread stores the address or the failure text, then signals the event; Address
 * reads the outcome under the same lock.
 */
#include "runtime/remote/kx_host_lookup.h"

#include <netdb.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "runtime/exception.h"
#include "runtime/remote/kx_remote_socket.h"

namespace tav {

struct TKxHostLookup::TResult {
  TResult() : event(eventfd(0, EFD_CLOEXEC)) {
    if (event < 0) throw Exception("TKxHostLookup: no event: " + KxErrorText(errno));
  }
  ~TResult() { close(event); }
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;

  const int event;
  std::mutex lock;
  in_addr address{};
  std::string failure;
};

namespace {

// The first IPv4 address of the host, or why there is none.
std::string LookUp(const std::string& host, in_addr& address) {
  addrinfo hints{};
  // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int failure = getaddrinfo(host.c_str(), nullptr, &hints, &found)) {
    return gai_strerror(failure);
  }
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return "";
}

}  // namespace

TKxHostLookup::TKxHostLookup(const std::string& host) : result_(std::make_shared<TResult>()) {
  // The thread shares ownership of the result, so the lookup object may go first; the event closes
  // with the last owner.
  std::thread([result = result_, host] {
    in_addr address{};
    const std::string failure = LookUp(host, address);
    {
      std::lock_guard guard(result->lock);
      result->address = address;
      result->failure = failure;
    }
    const uint64_t one = 1;
    // Written after the result is stored, so whoever sees the event readable finds the outcome
    // complete.
    [[maybe_unused]] const ssize_t written = write(result->event, &one, sizeof one);
  }).detach();
}

int TKxHostLookup::Event() const { return result_->event; }

// Call it once the event is readable: before that it gives the zero address without raising.
in_addr TKxHostLookup::Address() const {
  std::lock_guard guard(result_->lock);
  if (!result_->failure.empty()) throw Exception(result_->failure);
  return result_->address;
}

}  // namespace tav
