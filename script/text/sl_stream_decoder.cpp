/*
 * Builds a script value from text with a stack machine. Decode lets the scanners read tokens one
 * by one; they call back to push values, open and close composites, or add references. Values pile
 * up in objects_, while open_ counts how many belong to each unclosed bracket; closing hands that
 * many from the top to the composite, which stays below them as one value of its parent. Finish
 * must end every run, as it empties the state the next one starts from.
 */
#include "script/text/sl_stream_decoder.h"

#include <algorithm>
#include <bit>
#include <unordered_set>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/file_name_part.h"
#include "script/composites/reachable_composites.h"
#include "script/text/script_chars.h"
#include "script/composites/sl_array.h"
#include "script/text/sl_lookahead_stream.h"

namespace tav {

void TSLStreamDecoderCompData::Reset(int32_t count) {
  count_ = count;
  cursor_ = count;
}

TSLObject* TSLStreamDecoderCompData::FirstObject() {
  cursor_ = count_;
  return NextObject();
}

// The cursor counts down while the values come in text order: with 5 values on the stack and a
// count of 3, the first call lowers the cursor to 2 and reads index 5 - 1 - 2 = 2, the lowest of
// the top three.
TSLObject* TSLStreamDecoderCompData::NextObject() {
  if (cursor_ <= 0) throw Exception("Internal error: no more objects on stack");
  --cursor_;
  return decoder_.objects_[decoder_.objects_.size() - 1 - static_cast<size_t>(cursor_)].Get();
}

TSLObject* TSLStreamDecoderCompData::ObjectAtIndex(int32_t index) const {
  if (index < 0 || index >= count_) {
    throw Exception(Format("Internal error: index (%d) is out of bounds (%d)", index, count_));
  }
  // The same slot without the cursor: size 5, count 3, index 0 gives 5 - 3 = 2.
  return decoder_.objects_[decoder_.objects_.size() - static_cast<size_t>(count_ - index)].Get();
}

TSLStreamDecoder::TSLStreamDecoder()
    : named_composites_(MakeRef<TSLDictionary>()),
      contents_(MakeRef<TSLStreamDecoderCompData>(*this)) {}

TSLStreamDecoder::~TSLStreamDecoder() = default;

void TSLStreamDecoder::AddScanner(TSLScanner* scanner) {
  // Each scanner owns one bit of a 64-bit mask, so a 65th would have none.
  if (scanners_.size() == kMaxScanners) throw Exception("Internal error: too many scanners");
  const TSLCharSet starts = scanner->StartCharacters();
  for (size_t c = 0; c < starts.size(); ++c) {
    if (starts[c]) scanners_by_start_[c] |= uint64_t{1} << scanners_.size();
  }
  scanners_.emplace_back(scanner);
}

void TSLStreamDecoder::RegisterComposite(const TSLComposite* prototype) {
  const char letter = prototype->GetCompositeType();
  if (!IsCompositeLetter(static_cast<uint8_t>(letter))) {
    throw Exception(Format("Internal error: illegal composite type '%c'", letter));
  }
  TRef<TSLComposite>& entry = prototypes_[static_cast<size_t>(letter - 'A')];
  if (entry)
    throw Exception(Format("Internal error: composite of type '%c' is already registered", letter));
  // The decoder keeps an instance of its own and makes each composite it reads from that.
  entry = prototype->CreateInstance();
}

TRef<TSLObject> TSLStreamDecoder::Decode(TSLLookaheadStream& stream, bool with_debug_info) {
  stream_ = &stream;
  // Takes index 0, so the first composite opened gets number 1.
  numbered_.emplace_back(nullptr);  // "@0" is the absent value
  try {
    ReadValue(with_debug_info);
  } catch (const Exception& error) {
    // Built before Finish, which forgets the stream that the file name and line come from.
    const std::string prefix = SyntaxErrorPrefix();
    // Forces the sweep in Finish; with no value to reach, it empties all arrays and dictionaries
    // read so far, even those that hold each other.
    cycles_possible_ = true;
    Finish(nullptr);
    throw Exception(prefix + error.Message());
  } catch (...) {
    cycles_possible_ = true;
    Finish(nullptr);
    throw;
  }
  // Moved off the stack so that it outlives Finish, which needs it to tell what is still
  // reachable.
  TRef<TSLObject> value = objects_.empty() ? nullptr : std::move(objects_.back());
  Finish(value.Get());
  return value;
}

void TSLStreamDecoder::ReadValue(bool with_debug_info) {
  while (!stream_->Eof()) {
    if (!ScanToken(with_debug_info)) {
      // A scanner that declined may have consumed the rest of the text. That is no illegal
      // character, but the check for open brackets below still has to run.
      if (stream_->Eof()) break;
      throw Exception(Format("illegal character '%c'", PeekChar()));
    }
    // A root composite is on the stack from its opening bracket on, so the size alone does not
    // show that the value is complete.
    if (open_.empty() && objects_.size() == 1) return;  // the rest of the text stays unread
  }
  if (!open_.empty()) {
    const TOpenComposite& unclosed = open_.back();
    throw Exception(Format("illegal nesting (check number of opening and closing square brackets): "
                           "'[%c' of line %d is not closed",
                           unclosed.composite->GetCompositeType(), unclosed.line));
  }
}

bool TSLStreamDecoder::ScanToken(bool with_debug_info) {
  // Only the scanners that can start at the next character are asked, in their order. A scanner
  // that declines may have consumed characters: the next ones are chosen by the character now
  // ahead.
  for (size_t next = 0; next < scanners_.size() && !stream_->Eof();) {
    // The shift masks out the scanners before next, which were asked already: with next 2, bits 0
    // and 1 drop out. next stays below 64, as the shift requires.
    const uint64_t candidates = scanners_by_start_[PeekChar()] & (~uint64_t{0} << next);
    if (candidates == 0) return false;
    // The lowest set bit is the scanner added first among the candidates, which keeps the order of
    // AddScanner.
    next = static_cast<size_t>(std::countr_zero(candidates));
    if (scanners_[next]->Scan(*this, with_debug_info)) return true;
    ++next;
  }
  return false;
}

uint8_t TSLStreamDecoder::PeekChar() {
  const uint8_t c = stream_->ReadChar();
  stream_->UnreadChar();
  return c;
}

std::string TSLStreamDecoder::SyntaxErrorPrefix() const {
  const std::string file = FileNamePart(stream_->Stream()->StorageName(), fpName);
  return Format("[%s, %d] Syntax error: ", file, stream_->GetLine());
}

void TSLStreamDecoder::Finish(const TSLObject* value) {
  if (cycles_possible_) {
    std::unordered_set<const TSLComposite*> reached;
    for (const TSLComposite* composite : ReachableComposites(const_cast<TSLObject*>(value))) {
      reached.insert(composite);
    }
    // numbered_ still holds a reference to each composite here, so clearing one cannot destroy
    // another before the loop gets to it.
    for (const TRef<TSLComposite>& composite : numbered_) {
      if (reached.count(composite.Get())) continue;
      if (Is<TSLArray>(composite.Get())) static_cast<TSLArray*>(composite.Get())->Clear();
      if (Is<TSLDictionary>(composite.Get())) static_cast<TSLDictionary*>(composite.Get())->Clear();
    }
  }
  cycles_possible_ = false;
  objects_.clear();
  open_.clear();
  numbered_.clear();
  named_composites_->Clear();
  stream_ = nullptr;
}

void TSLStreamDecoder::Push(TSLObject* object, bool numbered) {
  // With no bracket open, a second value would have no owner.
  if (open_.empty() && !objects_.empty())
    throw Exception("Internal error: only one root object is allowed");
  objects_.emplace_back(object);
  if (!open_.empty()) ++open_.back().count;
  // References are pushed unnumbered: if "@1" took a number itself, every later composite would
  // shift by one and the indexes in the text would no longer match.
  if (numbered && Is<TSLComposite>(object))
    numbered_.emplace_back(static_cast<TSLComposite*>(object));
}

void TSLStreamDecoder::AddObject(TSLObject* object) { Push(object, true); }

void TSLStreamDecoder::OpenComposite(char letter, const std::string& name,
                                     std::unique_ptr<TDbgInfo> debug_info) {
  if (!IsCompositeLetter(static_cast<uint8_t>(letter))) {
    throw Exception(Format("Internal error: illegal composite type '%c'", letter));
  }
  const TSLComposite* prototype = prototypes_[static_cast<size_t>(letter - 'A')].Get();
  if (!prototype) throw Exception(Format("unknown composite type '%c'", letter));
  const TRef<TSLComposite> composite = prototype->CreateInstance();
  composite->SetName(name);
  composite->SetDebugInfo(std::move(debug_info));
  if (!name.empty()) named_composites_->AddObject(name, composite.Get());
  // Pushed before its own entry in open_ exists, so it counts as a value of the enclosing
  // composite and its own count starts at 0. It also has its number from here on, so its contents
  // can refer to it.
  AddObject(composite.Get());
  open_.push_back({composite.Get(), 0, stream_->GetLine()});
}

void TSLStreamDecoder::CloseComposite() {
  if (open_.empty()) throw Exception("composite not opened");
  // A copy, since the entry is popped before its count and composite are used.
  const TOpenComposite closed = open_.back();
  open_.pop_back();
  contents_->Reset(closed.count);
  closed.composite->DecodeContents(*contents_);
  // Drops the contents only after the composite has taken them. For a composite with two values
  // the stack goes from composite, value, value to just the composite.
  objects_.resize(objects_.size() - static_cast<size_t>(closed.count));
}

void TSLStreamDecoder::AddReference(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(numbered_.size())) {
    throw Exception(Format("pointer index (%lld) is out of bounds (%d)",
                           static_cast<long long>(index), static_cast<int32_t>(numbered_.size())));
  }
  PushReference(numbered_[static_cast<size_t>(index)].Get());
}

void TSLStreamDecoder::AddNamedReference(const std::string& name) {
  if (!named_composites_->Exists(name))
    throw Exception(Format("no composite object named '%s' found", name));
  // The cast holds because OpenComposite is the only place that fills this dictionary, always with
  // composites.
  PushReference(static_cast<TSLComposite*>(named_composites_->GetObjWithName(name)));
}

void TSLStreamDecoder::PushReference(TSLComposite* composite) {
  // Only a composite that is still open can come to hold itself.
  if (std::any_of(open_.begin(), open_.end(),
                  [composite](const TOpenComposite& open) { return open.composite == composite; })) {
    // A closed composite has already taken its contents, so a later reference cannot make it part
    // of itself, and Finish can skip the sweep.
    cycles_possible_ = true;
  }
  Push(composite, false);
}

}  // namespace tav
