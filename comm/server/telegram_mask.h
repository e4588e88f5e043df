#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace tav {

// Keeps passwords out of the traces and dumps of the telegrams that one drive exchanges: the
// text of a login (01), the value written to a password parameter (89, 16) and the answer to a
// read of one (88, 15), which it recognises by the request before it. The request may be told on
// one thread and the reply on another.
class TTelegramMask {
 public:
  static constexpr size_t kNothing = std::string::npos;

  // Where the request's password bytes begin, kNothing when it carries none. One request at a
  // time: each forgets the one before.
  size_t Request(const std::string& request);
  // Where the reply's password bytes begin: after code and status in the answer to the last
  // password read, which stays pending while the drive answers that it is still working;
  // kNothing for any other telegram.
  size_t Reply(const std::string& reply);
  // Whether the answer to a password read is still to come, in which all bytes count as secret
  // until it is complete.
  bool AnswerPending() const { return answer_code_ >= 0; }

 private:
  std::atomic<int> answer_code_{-1};  // the code of the password read in flight
};

// The telegram as hexadecimal bytes, "%.2X " each, the bytes from secret_from on as "** ".
std::string MaskedHex(const std::string& telegram, size_t secret_from);

}  // namespace tav
