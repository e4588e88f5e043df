#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/text/decoder_interface.h"
#include "script/composites/sl_comp_data.h"
#include "script/composites/sl_composite.h"
#include "script/composites/sl_dictionary.h"
#include "script/text/sl_scanner.h"

namespace tav {

class TSLLookaheadStream;
class TSLStreamDecoder;

// The contents of the composite being closed: the top Count values of the decoder's value stack,
// in text order.
class TSLStreamDecoderCompData final : public TSLCompData {
 public:
  explicit TSLStreamDecoderCompData(const TSLStreamDecoder& decoder) : decoder_(decoder) {}
  void Reset(int32_t count);  // the cursor before the first of count values

  int32_t GetCount() const override { return count_; }
  TSLObject* FirstObject() override;
  TSLObject* NextObject() override;
  TSLObject* ObjectAtIndex(int32_t index) const override;

 private:
  const TSLStreamDecoder& decoder_;
  int32_t count_ = 0;
  int32_t cursor_ = 0;  // values still to come
};

// Turns script text into script values: the scanners, tried in the order they were added,
// recognise the tokens; composites are made by the classes registered for their type letters;
// back references reach composites opened earlier in the same text. Reading stops as soon as one
// complete value has been read. One decode at a time.
class TSLStreamDecoder final : public TSLObject, public TDecoderInterface {
 public:
  static constexpr size_t kMaxScanners = 64;

  TSLStreamDecoder();
  ~TSLStreamDecoder() override;

  void AddScanner(TSLScanner* scanner);
  // The composite's class, given by an instance, for its type letter.
  void RegisterComposite(const TSLComposite* prototype);

  // The value that the text starts with, or nullptr for a text of white space and comments only.
  // Every failure raises with the prefix "[<file>, <line>] Syntax error: ", the file being the
  // name part of the stream's storage name and the line where reading stopped.
  TRef<TSLObject> Decode(TSLLookaheadStream& stream, bool with_debug_info);

  void AddObject(TSLObject* object) override;
  void OpenComposite(char letter, const std::string& name,
                     std::unique_ptr<TDbgInfo> debug_info) override;
  void CloseComposite() override;
  void AddReference(int64_t index) override;
  void AddNamedReference(const std::string& name) override;
  TSLLookaheadStream& GetStream() override { return *stream_; }

 private:
  friend class TSLStreamDecoderCompData;

  void ReadValue(bool with_debug_info);
  bool ScanToken(bool with_debug_info);
  uint8_t PeekChar();
  void Push(TSLObject* object, bool numbered);
  void PushReference(TSLComposite* composite);
  std::string SyntaxErrorPrefix() const;
  // Drops everything read, and empties the composites read that the value does not reach (all
  // after a failure): nobody else can reach them, and they may hold each other.
  void Finish(const TSLObject* value);

  struct TOpenComposite {
    TSLComposite* composite;  // held in objects_
    int32_t count;            // its values read so far, behind it in objects_
    int32_t line;             // where its bracket stands
  };

  std::vector<TRef<TSLScanner>> scanners_;
  std::array<uint64_t, 256> scanners_by_start_{};  // bit i: scanner i may start at the character
  std::array<TRef<TSLComposite>, 26> prototypes_;
  std::vector<TRef<TSLObject>> objects_;      // values read and not yet taken into a composite
  std::vector<TOpenComposite> open_;          // the open composites, innermost last
  bool cycles_possible_ = false;              // a composite was referred to while open
  std::vector<TRef<TSLComposite>> numbered_;  // in the order of their brackets, from index 1
  TRef<TSLDictionary> named_composites_;
  TRef<TSLStreamDecoderCompData> contents_;
  TSLLookaheadStream* stream_ = nullptr;
};

}  // namespace tav
