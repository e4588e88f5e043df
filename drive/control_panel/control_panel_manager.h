#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/views/application_view_factory.h"
#include "drive/control_panel/motion_cmd_par.h"

namespace tav {

// Owns the view factory of the control panel, which every control panel service's entry shows;
// made at start right after the service class is registered. Its static operations are the
// texts and byte layouts of motion commands that the control panel and the command table share.
class TControlPanelManager {
 public:
  explicit TControlPanelManager(std::unique_ptr<TApplicationViewFactory> view_factory);
  ~TControlPanelManager();
  TControlPanelManager(const TControlPanelManager&) = delete;
  TControlPanelManager& operator=(const TControlPanelManager&) = delete;

  // nullptr while the program has no control panel window (headless tools).
  TApplicationViewFactory* ViewFactory() const { return view_factory_.get(); }

  // The name of the main state in bits 8..23 of the state word; an unnamed state its number.
  static std::string GetStateName(uint32_t state_word);
  // Upper-case hexadecimal of 8 digits (32-bit types) or 4 (16-bit types), cut or padded on the
  // left, and "h"; "h" for another type.
  static std::string ValueToHexText(int32_t par_type, int64_t value);
  // Decimal or "$" hexadecimal; else raises the conversion's error.
  static int64_t TextToInt64(const std::string& text);
  // TextToInt64, the signed types sign-extended from their width.
  static int64_t TextToTypedValue(int32_t par_type, const std::string& text);
  // length bytes, zero but for each value written little-endian at its byte offset counted from
  // the first value's; a value beyond the length is cut at its end.
  static std::string PackParameterBytes(const std::vector<TMotionCmdParValue>& values,
                                        size_t length);
  // The little-endian value whose lowest byte is byte p counted from 1, sign- or zero-extended;
  // bytes beyond the string count 0.
  static int64_t ReadSInt16(const std::string& bytes, int32_t p);
  static int64_t ReadUInt16(const std::string& bytes, int32_t p);
  static int64_t ReadSInt32(const std::string& bytes, int32_t p);
  static int64_t ReadUInt32(const std::string& bytes, int32_t p);
  // The reader of the type.
  static int64_t ReadTyped(int32_t par_type, const std::string& bytes, int32_t p);

 private:
  std::unique_ptr<TApplicationViewFactory> view_factory_;
};

extern TControlPanelManager* ControlPanelManager;

}  // namespace tav
