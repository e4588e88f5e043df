#pragma once

#include "runtime/clipboard.h"

namespace tav {

// The desktop's clipboard; a program format travels under a MIME type of its own.
class TQtClipboard : public TClipboard {
 public:
  void Clear() override;
  void SetData(const std::string& format, const std::string& bytes) override;
  bool HasFormat(const std::string& format) const override;
  std::string GetData(const std::string& format) const override;
  void SetText(const std::string& text) override;
  bool HasText() const override;
  std::string Text() const override;
};

}  // namespace tav
