#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLObject;

// Where a decoded element stood in its script text; the script debugger keeps its breakpoint
// flag here.
class TDbgInfo {
 public:
  virtual ~TDbgInfo() = default;
  virtual int32_t GetTokPos() const = 0;
  virtual void SetTokPos(int32_t value) = 0;
  virtual int32_t GetTokLength() const = 0;
  virtual void SetTokLength(int32_t value) = 0;
  virtual int32_t GetTokLine() const = 0;
  virtual void SetTokLine(int32_t value) = 0;
  virtual bool GetBreakpoint() const = 0;
  virtual void SetBreakpoint(bool value) = 0;
  virtual uint16_t GetStorageID() const = 0;
  virtual void SetStorageID(uint16_t value) = 0;
};

class TElmDbgInfo final : public TDbgInfo {
 public:
  TElmDbgInfo() = default;
  TElmDbgInfo(int32_t tok_pos, int32_t tok_length, int32_t tok_line, uint16_t storage_id)
      : tok_pos_(tok_pos), tok_length_(tok_length), tok_line_(tok_line), storage_id_(storage_id) {}

  int32_t GetTokPos() const override { return tok_pos_; }
  void SetTokPos(int32_t value) override { tok_pos_ = value; }
  int32_t GetTokLength() const override { return tok_length_; }
  void SetTokLength(int32_t value) override { tok_length_ = value; }
  int32_t GetTokLine() const override { return tok_line_; }
  void SetTokLine(int32_t value) override { tok_line_ = value; }
  bool GetBreakpoint() const override { return breakpoint_; }
  void SetBreakpoint(bool value) override { breakpoint_ = value; }
  uint16_t GetStorageID() const override { return storage_id_; }
  void SetStorageID(uint16_t value) override { storage_id_ = value; }

 private:
  int32_t tok_pos_ = 0;     // first character of the token in its stream, from 0
  int32_t tok_length_ = 0;  // characters of the token
  int32_t tok_line_ = 0;    // line at the end of the token, from 1
  bool breakpoint_ = false;
  uint16_t storage_id_ = 0;  // 0: the text came from no storage
};

// The debug information of a value, or nullptr for an absent value or one without.
TDbgInfo* GetElementDebugInfo(const TSLObject* object);
// The decimal line of the value's debug information, or "" without one.
std::string GetElementLineText(const TSLObject* object);

}  // namespace tav
