/*
 * Turns log calls from any thread into text lines in one attached output. The calls end in Output,
 * which passes the line to the loop thread; debug mode, output and filters are read only there, so
 * their state at that moment decides, not the state at the call. Channel clients receive a
 * ready-made writer that leads into the same path.
 */
#include "runtime/debug/debug_manager.h"

#include "runtime/text/format.h"
#include "runtime/message_loop.h"

namespace tav {

TDebugManager* DebugManager = nullptr;

TDebugManager::TDebugManager() {
  for (int n = 1; n <= kDebugChannels; ++n) {
    // n is captured by value, so each writer keeps its own number; channel 1 sits in slot 0.
    writers_[n - 1] = [this, n](uint16_t code, const std::string& text) { Output(n, code, text); };
  }
}

void TDebugManager::Output(int /*channel*/, uint16_t code, const std::string& text,
                           bool notice) {
  RunOnLoopThread([this, code, text, notice] { AppendIfShown(code, text, notice); });
}

void TDebugManager::Write(TDebugLevel level, const std::string& text, bool notice) {
  // Indexed by level, so the order must follow TDebugLevel: level 1 ends up as "[0001] ***WARNING:
  // " and the text.
  static const char* const kPrefixes[] = {"***INFO: ", "***WARNING: ", "***ERROR: "};
  Output(0, level, kPrefixes[level] + text, notice);
}

void TDebugManager::AppendIfShown(uint16_t code, const std::string& text, bool notice) {
  // A notice gets past the mode test only; the filters can still drop it.
  if (!(debug_mode_ || notice) || !output_ || filters_.GetFilterAction(code) != faAllow) return;
  try {
    output_->AppendLine(Format("[%.4X] %s", code, text));
  } catch (...) {
    // Writing to the log never fails its caller.
  }
}

void TDebugManager::AddChannelClient(int channel, TDebugChannelClient client) {
  if (!ValidChannel(channel)) return;
  clients_.push_back({channel, std::move(client)});
  // A client added after its channel was enabled gets the writer here, as EnableChannel has
  // already made its round.
  if (enabled_[channel - 1]) clients_.back().callback(writers_[channel - 1]);
}

void TDebugManager::EnableChannel(int channel) {
  if (!ValidChannel(channel)) return;
  enabled_[channel - 1] = true;
  // By index: a client may register further clients from its callback.
  for (size_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i].channel == channel) clients_[i].callback(writers_[channel - 1]);
  }
}

bool TDebugManager::ChannelEnabled(int channel) const {
  return ValidChannel(channel) && enabled_[channel - 1];
}

void DebugInfo(const std::string& text) {
  if (DebugManager) DebugManager->WriteInfo(text);
}

void DebugWarning(const std::string& text) {
  if (DebugManager) DebugManager->WriteWarning(text);
}

void DebugError(const std::string& text) {
  if (DebugManager) DebugManager->WriteError(text);
}

void DebugNotice(const std::string& text, TDebugLevel level) {
  if (DebugManager) DebugManager->Write(level, text, true);
}

}  // namespace tav
