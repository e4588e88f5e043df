#pragma once

#include <map>

#include "runtime/clipboard.h"

namespace tav {

// The null back end's clipboard: kept in the process.
class TMemoryClipboard : public TClipboard {
 public:
  void Clear() override { formats_.clear(); }
  void SetData(const std::string& format, const std::string& bytes) override;
  bool HasFormat(const std::string& format) const override { return formats_.contains(format); }
  std::string GetData(const std::string& format) const override;
  void SetText(const std::string& text) override { SetData(kTextFormat, text); }
  bool HasText() const override { return HasFormat(kTextFormat); }
  std::string Text() const override { return GetData(kTextFormat); }

 private:
  static constexpr const char* kTextFormat = "\x01text";  // no program format starts so
  std::map<std::string, std::string> formats_;
};

}  // namespace tav
