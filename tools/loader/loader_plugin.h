#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

// What the loader service hands its data records to: it writes them to the drive or reads them
// from it, or executes them as device commands. Each operation, and each transfer it completes,
// ends with the callback given to Open, which wakes the service. An error stays until the next
// Open. GUI thread only.
class TLoaderPlugin {
 public:
  using TCallback = std::function<void()>;

  virtual ~TLoaderPlugin() = default;
  TLoaderPlugin(const TLoaderPlugin&) = delete;
  TLoaderPlugin& operator=(const TLoaderPlugin&) = delete;

  virtual void Open(TCallback callback);
  // Data are the record's bytes (read plug-ins write them); they stay valid until the service's
  // next call of its client.
  virtual void PutData(uint32_t address, void* data, uint32_t length, bool last);
  // Ends the plug-in's work: what it holds is written, or with abort dropped.
  virtual void Close(bool abort);

  // A busy plug-in's owner of the records goes: what it has not taken yet is never read.
  virtual void DropInput() {}

  virtual const char* ClassName() const = 0;
  bool IsOpen() const { return open_; }
  bool IsBusy() const { return busy_; }
  bool HasError() const { return error_; }
  const std::string& ErrorText() const { return error_text_; }

 protected:
  TLoaderPlugin() = default;

  // Raises "<class>.<operation>: plugin state error" unless allowed.
  void CheckState(bool allowed, const char* operation) const;
  void Callback() const;
  void SetOpen(bool open) { open_ = open; }
  void SetBusy(bool busy) { busy_ = busy; }
  void Fail(const std::string& text);

 private:
  TCallback callback_;
  bool open_ = false;
  bool busy_ = false;
  bool error_ = false;
  std::string error_text_;
};

}  // namespace tav
