/*
 * Keeps a list of the calls that a script task makes to its debugger, so that a test can compare
 * them in order. The factory owns the list and hands each debugger a reference to it, so it must
 * outlive the debuggers it makes. Setters also store their value, which the getters then return.
 */
#include "tests/script/recording_debugger.h"

#include "runtime/text/format.h"

namespace tav::test {

void TRecordingDebugger::SetContext(TSLContext* context) {
  context_ = context;
  calls_.push_back("SetContext");
}

void TRecordingDebugger::SetScriptTask(TScriptTaskInterface* task) {
  task_ = task;
  calls_.push_back("SetScriptTask");
}

void TRecordingDebugger::SetStatusText(const std::string& text) {
  status_text_ = text;
  calls_.push_back("SetStatusText " + text);
}

void TRecordingDebugger::AddScript(const std::string& storage_name, uint16_t storage_id) {
  calls_.push_back(Format("AddScript %s %d", storage_name, storage_id));
}

void TRecordingDebugger::ShowPosition(uint16_t storage_id, int32_t position, int32_t length) {
  calls_.push_back(Format("ShowPosition %d %d %d", storage_id, position, length));
}

TRecordingDebuggerFactory::TRecordingDebuggerFactory() { ScriptDebuggerFactory = this; }

// Leaves no factory installed rather than an earlier one, so two of these must not be nested.
TRecordingDebuggerFactory::~TRecordingDebuggerFactory() { ScriptDebuggerFactory = nullptr; }

std::unique_ptr<TScriptDebuggerInterface> TRecordingDebuggerFactory::CreateDebugger() {
  calls_.push_back("CreateDebugger");
  auto debugger = std::make_unique<TRecordingDebugger>(calls_);
  last_ = debugger.get();
  return debugger;
}

}  // namespace tav::test
