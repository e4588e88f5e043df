/*
 * Keeps the state shared by the plug-ins: open, busy, the last error and the wake-up callback,
 * with checks that refuse calls out of order.
 */
#include "tools/loader/loader_plugin.h"

#include "runtime/exception.h"

namespace tav {

void TLoaderPlugin::Open(TCallback callback) {
  CheckState(!open_ && !busy_, "Open");
  callback_ = std::move(callback);
  open_ = true;
  error_ = false;
  error_text_.clear();
}

void TLoaderPlugin::PutData(uint32_t, void*, uint32_t, bool) {
  CheckState(open_ && !busy_, "PutData");
}

// Being open is not required: a job that finishes without data closes a plug-in never opened.
void TLoaderPlugin::Close(bool) {
  CheckState(!busy_, "Close");
  open_ = false;
}

void TLoaderPlugin::CheckState(bool allowed, const char* operation) const {
  if (!allowed) throw Exception(std::string(ClassName()) + "." + operation + ": plugin state error");
}

void TLoaderPlugin::Callback() const {
  if (callback_) callback_();
}

void TLoaderPlugin::Fail(const std::string& text) {
  error_ = true;
  error_text_ = text;
}

}  // namespace tav
