/*
 * Keeps a bounded, locked list of debug lines and formats elapsed time and raw bytes as text.
 */
#include "runtime/debug/debug_history.h"

#include <chrono>
#include <deque>
#include <mutex>

#include "runtime/text/format.h"

namespace tav {

namespace {
// Threads are created (and write their line here) from any thread, so the history is locked.
std::mutex history_lock;
std::deque<std::string>& History() {
  // Built on first use, so a line added while another file's statics are being constructed still
  // finds a deque.
  static std::deque<std::string> history;
  return history;
}

const auto program_start = std::chrono::steady_clock::now();
}  // namespace

void AddDebugHistoryLine(const std::string& text) {
  std::lock_guard guard(history_lock);
  auto& history = History();
  if (history.size() >= kDebugHistoryLines) history.pop_back();
  history.push_front(text);
}

std::vector<std::string> GetDebugHistory() {
  std::lock_guard guard(history_lock);
  // Copied under the lock, so the caller can walk the result while other threads add lines.
  return {History().begin(), History().end()};
}

void ClearDebugHistory() {
  std::lock_guard guard(history_lock);
  History().clear();
}

std::string GetTimeStampText() {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - program_start;
  return Format("%10.3f", elapsed.count());
}

std::string ShortStringToHex(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  // Taking each byte as unsigned char keeps A5h from reaching Format as a negative number.
  for (unsigned char byte : bytes) text += Format("%.2X ", byte);
  return text;
}

}  // namespace tav
