#pragma once

#include <string>

namespace tav {

// The system clipboard as the program uses it: plain text, or bytes under a named format of the
// program's own. The application object implements it and installs it with SetClipboard; the
// runtime and the script plug-ins never see the toolkit. Used on the GUI thread only.
class TClipboard {
 public:
  virtual ~TClipboard() = default;
  virtual void Clear() = 0;
  // Empties the clipboard and places the bytes under the format.
  virtual void SetData(const std::string& format, const std::string& bytes) = 0;
  virtual bool HasFormat(const std::string& format) const = 0;
  virtual std::string GetData(const std::string& format) const = 0;  // "" when absent
  virtual void SetText(const std::string& text) = 0;                 // 8-bit text
  virtual bool HasText() const = 0;
  virtual std::string Text() const = 0;
};

// The installed clipboard, or nullptr when no application object exists.
TClipboard* Clipboard();
void SetClipboard(TClipboard* clipboard);

}  // namespace tav
