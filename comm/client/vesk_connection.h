#pragma once

#include <cstdint>

namespace tav {

class TVeskListener;
class TVeskPatternSet;

// The device connection whose telegrams pattern objects build and to which listeners attach: the
// drive's handle at the Vesk server, its memory layout from the version answer and its pattern
// objects.
class TVeskConnection {
 public:
  virtual ~TVeskConnection() = default;

  virtual uint32_t GetDeviceHandle() const = 0;
  // The memory layout is known; chunk sizes refuse while it is not.
  virtual bool IsOnline() const = 0;
  virtual uint8_t GetAddressWidth() const = 0;   // bytes of an address in a telegram
  virtual uint8_t GetWordSize() const = 0;       // bytes of a data word
  virtual uint8_t GetMaxBufferSize() const = 0;  // the largest telegram the drive takes
  // How far the address advances per data word.
  virtual uint8_t GetAddressUnitsPerWord() const = 0;
  virtual const TVeskPatternSet& Patterns() const = 0;

  virtual void AddListener(TVeskListener& listener) = 0;
  virtual void RemoveListener(TVeskListener& listener) = 0;

  // Whether the drive's line is gone: the server answered a request of the drive with the port's
  // failure (the Vesk client sets it), and no status poll sent since has found the drive
  // answering (the status service clears it). A reply that merely came later proves nothing: its
  // request may have been answered before the line went.
  bool LineGone() const { return line_gone_; }
  void SetLineGone(bool gone) { line_gone_ = gone; }

 private:
  bool line_gone_ = false;
};

}  // namespace tav
