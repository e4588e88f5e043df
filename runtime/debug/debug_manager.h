#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/debug/debug_filter.h"

namespace tav {

// Where shown debug lines go: the debug window's memo.
class TDebugOutput {
 public:
  virtual ~TDebugOutput() = default;
  virtual void AppendLine(const std::string& line) = 0;
};

// Writes one coded line; what a debug channel hands to its clients.
using TDebugWriter = std::function<void(uint16_t code, const std::string& text)>;
using TDebugChannelClient = std::function<void(const TDebugWriter& writer)>;

constexpr int kDebugChannels = 8;

// The codes of the log's own lines.
enum TDebugLevel : uint16_t { dlInfo = 0, dlWarning = 1, dlError = 2 };

// The debug log. Lines are decided and appended on the message loop's thread: a line written on
// any other thread is handed over to it.
class TDebugManager {
 public:
  TDebugManager();
  TDebugManager(const TDebugManager&) = delete;
  TDebugManager& operator=(const TDebugManager&) = delete;

  // A line shown only in debug mode; a notice is shown whatever the mode.
  void Output(int channel, uint16_t code, const std::string& text, bool notice = false);
  void WriteInfo(const std::string& text) { Write(dlInfo, text); }
  void WriteWarning(const std::string& text) { Write(dlWarning, text); }
  void WriteError(const std::string& text) { Write(dlError, text); }
  // "***INFO: ", "***WARNING: " or "***ERROR: " and the text.
  void Write(TDebugLevel level, const std::string& text, bool notice = false);

  void AddChannelClient(int channel, TDebugChannelClient client);  // channels 1 to 8
  void EnableChannel(int channel);
  bool ChannelEnabled(int channel) const;

  bool DebugMode() const { return debug_mode_; }
  void SetDebugMode(bool on) { debug_mode_ = on; }
  void SetOutput(TDebugOutput* output) { output_ = output; }
  TDebugFilterList& Filters() { return filters_; }

  std::function<void()> OnBreak;

 private:
  struct TNode {
    int channel;
    TDebugChannelClient callback;
  };
  static bool ValidChannel(int channel) { return channel >= 1 && channel <= kDebugChannels; }
  void AppendIfShown(uint16_t code, const std::string& text, bool notice);

  TDebugOutput* output_ = nullptr;
  bool debug_mode_ = false;
  std::vector<TNode> clients_;
  bool enabled_[kDebugChannels] = {};
  TDebugWriter writers_[kDebugChannels];
  TDebugFilterList filters_;
};

// The program's debug manager, nullptr until the start-up code creates it.
extern TDebugManager* DebugManager;
// Whether the debug manager exists and is in debug mode.
inline bool DebugModeOn() { return DebugManager && DebugManager->DebugMode(); }

// Write through DebugManager when it exists, else do nothing.
void DebugInfo(const std::string& text);
void DebugWarning(const std::string& text);
void DebugError(const std::string& text);
// A line that the debug window shows whatever the debug mode: what a server tells the user
// watching it (its start, its clients coming and going).
void DebugNotice(const std::string& text, TDebugLevel level = dlInfo);

}  // namespace tav
