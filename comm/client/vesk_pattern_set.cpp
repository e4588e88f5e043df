/*
 * Creates command pattern objects from one table, which tells for each command how its object is
 * made and which generations have it. The constructor puts in login and logout, which the table
 * does not list, and then builds generation 2x; later BuildPatterns calls add to or replace what
 * is there. Objects enter entries_ only through Put, which keeps the key of class, command code
 * and sub-code unique. Find and Get ask what the set holds, while DriveHas asks the table first,
 * with the generation last built.
 */
#include "comm/client/vesk_pattern_set.h"

#include <algorithm>

#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/commands/byte_action_pattern.h"
#include "comm/patterns/memory/copy_block_pattern.h"
#include "comm/patterns/commands/curve_pattern.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/commands/erase_mem_pattern.h"
#include "comm/patterns/identity/find_info_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/get_first_empty_pattern.h"
#include "comm/patterns/identity/get_status_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/commands/instance_pattern.h"
#include "comm/patterns/identity/login_pattern.h"
#include "comm/patterns/memory/set_bit_pattern.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "comm/patterns/memory/set_string_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// The generations whose pattern sets hold a command.
enum TGenerations : uint8_t { gn23 = 1, gn4 = 2, gnAll = gn23 | gn4 };

// One command of the pattern sets: how its object is made, and in which generations.
struct TCommand {
  // Both Command templates fill this one signature, so BuildPatterns can call any row alike; the
  // lambdas capture nothing and therefore convert to plain function pointers.
  std::unique_ptr<TVeskPattern> (*make)(TVeskConnection& service, uint8_t code, uint8_t sub_code);
  // A function rather than a reference: Class() is called when DriveHasOf compares, not while the
  // table is being initialised.
  const TVeskPatternClass& (*pattern_class)();
  uint8_t code;
  int16_t sub_code;  // -1 for a class without sub-code
  uint8_t generations;
};

// The number of arguments picks the template: with two, the second is the generations, with three
// it is the sub-code. A row for a class with sub-code that omits it would pass its generations in
// the wrong role.
template <class TPattern>
TCommand Command(uint8_t code, uint8_t generations) {
  return {[](TVeskConnection& service, uint8_t command_code, uint8_t) {
            return std::unique_ptr<TVeskPattern>(std::make_unique<TPattern>(service, command_code));
          },
          []() -> const TVeskPatternClass& { return TPattern::Class(); }, code, -1, generations};
}

template <class TPattern>
TCommand Command(uint8_t code, uint8_t sub_code, uint8_t generations) {
  return {[](TVeskConnection& service, uint8_t command_code, uint8_t command_sub_code) {
            return std::unique_ptr<TVeskPattern>(
                std::make_unique<TPattern>(service, command_code, command_sub_code));
          },
          []() -> const TVeskPatternClass& { return TPattern::Class(); }, code, sub_code,
          generations};
}

// In the order in which generation 2x creates them.
const TCommand kCommands[] = {
    Command<TGetStatusPattern>(0x03, gnAll),
    Command<TGetWordPattern>(0x10, gnAll),
    Command<TSetWordPattern>(0x11, gnAll),
    Command<TSetWordPattern>(0x12, gn23),
    Command<TSimplePattern>(0x20, gnAll),
    Command<TSimplePattern>(0x21, gnAll),
    Command<TSimplePattern>(0x22, gnAll),
    Command<TByteActionPattern>(0x22, gnAll),
    Command<TAddrActionPattern>(0x23, gnAll),
    Command<TSimplePattern>(0x27, gnAll),
    Command<TFindInfoPattern>(0x25, gnAll),
    Command<TGetBlockPattern>(0x30, gnAll),
    Command<TGetBlockPattern>(0x36, gnAll),
    Command<TSetBlockPattern>(0x32, gnAll),
    Command<TSetBlockPattern>(0x37, gnAll),
    Command<TSetBlockPattern>(0x31, gnAll),
    Command<TGetStringPattern>(0x34, gn23),
    Command<TSetStringPattern>(0x35, gn23),
    Command<TSetBitPattern>(0x13, gnAll),
    Command<TCopyBlockPattern>(0x33, gn23),
    Command<TAddrActionPattern>(0x20, gn23),
    Command<TGetFirstEmptyPattern>(0x26, gnAll),
    Command<TCustomPattern>(0x89, gnAll),
    Command<TCustomPattern>(0x88, gnAll),
    Command<TCustomPattern>(0x16, gn4),
    Command<TCustomPattern>(0x15, gn4),
    Command<TInstancePattern>(0x89, 0x06, gnAll),
    Command<TInstancePattern>(0x89, 0x09, gnAll),
    Command<TInstancePattern>(0x89, 0x08, gnAll),
    Command<TInstancePattern>(0x88, 0x10, gnAll),
    Command<TInstancePattern>(0x89, 0x07, gnAll),
    Command<TEraseMemPattern>(0x89, 0x0A, gnAll),
    Command<TCurvePattern>(0x90, 0x0D, gn23),
    Command<TCurvePattern>(0x94, 0x08, gn23),
};

uint8_t GenerationsOf(uint8_t version) {
  // Only the high nibble counts: 0x35 gives 0x30 and so gn23, 0x4F gives gn4, and 0x50 gives 0,
  // which matches no row of the table.
  switch (version & 0xF0) {
    case 0x20:
    case 0x30:
      return gn23;
    case 0x40:
      return gn4;
    default:
      return 0;
  }
}

}  // namespace

TVeskPatternSet::TVeskPatternSet(TVeskConnection& service) : service_(service) {
  Put(std::make_unique<TLoginPattern>(service, 0x01), kNoSubCode);
  Put(std::make_unique<TSimplePattern>(service, 0x02), kNoSubCode);
  BuildPatterns(0x20);
}

TVeskPatternSet::~TVeskPatternSet() = default;

void TVeskPatternSet::BuildPatterns(uint8_t version) {
  const uint8_t generation = GenerationsOf(version);
  // An unknown version leaves generation_ as it was, so DriveHas goes on answering for the last
  // known generation; the loop below then creates nothing, since a mask of 0 selects no row.
  if (generation != 0) generation_ = generation;
  for (const TCommand& command : kCommands) {
    if ((command.generations & generation) == 0) continue;
    // For a row without sub-code the cast turns -1 into 0xFF, which its maker ignores. Put gets
    // the uncast -1, the value that Find looks for as kNoSubCode.
    Put(command.make(service_, command.code, static_cast<uint8_t>(command.sub_code)),
        command.sub_code);
  }
}

// Replacing an entry frees its old object, so a pointer or reference obtained from Find or Get for
// that command must be fetched again after BuildPatterns. Objects that are not replaced keep their
// address even when entries_ grows, because the vector moves only the owning pointers.
void TVeskPatternSet::Put(std::unique_ptr<TVeskPattern> pattern, int16_t sub_code) {
  TEntry entry{sub_code, std::move(pattern)};
  auto same = std::find_if(entries_.begin(), entries_.end(), [&entry](const TEntry& e) {
    return e.Is(entry.pattern->PatternClass(), entry.pattern->CommandCode(), entry.sub_code);
  });
  if (same == entries_.end()) {
    entries_.push_back(std::move(entry));
  } else {
    *same = std::move(entry);
  }
}

const TVeskPattern* TVeskPatternSet::FindOf(const TVeskPatternClass& pattern_class, uint8_t code,
                                            int16_t sub_code) const {
  for (const TEntry& entry : entries_) {
    if (entry.Is(pattern_class, code, sub_code)) return entry.pattern.get();
  }
  return nullptr;
}

// The table decides before the entries do, because objects of an earlier generation stay in the
// set. After versions 0x20 and 0x40, Find still returns the TGetStringPattern for 0x34, but its
// gn23 (1) and generation_ gn4 (2) share no bit, so the answer is false. Login and logout have no
// row and are answered by FindOf.
bool TVeskPatternSet::DriveHasOf(const TVeskPatternClass& pattern_class, uint8_t code,
                                  int16_t sub_code) const {
  for (const TCommand& command : kCommands) {
    // The class is part of the key and is compared by the address of its class object: 0x22 alone
    // would fit both TSimplePattern and TByteActionPattern. No two rows share a whole key, so the
    // first match settles it.
    if (&command.pattern_class() == &pattern_class && command.code == code &&
        command.sub_code == sub_code) {
      return (command.generations & generation_) != 0;
    }
  }
  return FindOf(pattern_class, code, sub_code) != nullptr;
}

const TVeskPattern& TVeskPatternSet::GetOf(const TVeskPatternClass& pattern_class,
                                           uint8_t code) const {
  // Looks only for entries without sub-code. For TInstancePattern and 0x89 it throws even though
  // the set holds that class under sub-codes such as 0x06; those are reached by the two-argument
  // Find.
  const TVeskPattern* pattern = FindOf(pattern_class, code, kNoSubCode);
  if (!pattern) {
    throw Exception(Format("TVeskPatternSet.Get: no %s for command %.2X",
                           pattern_class.ClassName(), code));
  }
  return *pattern;
}

}  // namespace tav
