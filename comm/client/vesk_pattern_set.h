#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/patterns/vesk_pattern.h"

namespace tav {

class TVeskConnection;

// The command pattern objects of one connection, one per command it can send, found by class and
// command code, and by sub-code where the class takes one. The set owns them.
class TVeskPatternSet {
 public:
  // The login (01) and logout (02) objects, then those of generation 2x.
  explicit TVeskPatternSet(TVeskConnection& service);
  ~TVeskPatternSet();
  TVeskPatternSet(const TVeskPatternSet&) = delete;
  TVeskPatternSet& operator=(const TVeskPatternSet&) = delete;

  // Creates the objects of the version's generation (its high nibble): 2x and 3x one set, 4x one
  // without 12, 20 at an address, 33, 34, 35, 90 and 94 but with 15 and 16; any other version
  // none. Each replaces the object of the same command; those not created stay as they are.
  void BuildPatterns(uint8_t version);

  // The object of the class for the command, or nullptr when the set has none.
  template <class TPattern>
  const TPattern* Find(uint8_t code) const {
    return static_cast<const TPattern*>(FindOf(TPattern::Class(), code, kNoSubCode));
  }
  template <class TPattern>
  const TPattern* Find(uint8_t code, uint8_t sub_code) const {
    return static_cast<const TPattern*>(FindOf(TPattern::Class(), code, sub_code));
  }
  // Whether the drive of the generation last built has the command: objects of another
  // generation stay in the set for whoever holds them, though the drive lacks their command.
  template <class TPattern>
  bool DriveHas(uint8_t code) const {
    return DriveHasOf(TPattern::Class(), code, kNoSubCode);
  }
  template <class TPattern>
  bool DriveHas(uint8_t code, uint8_t sub_code) const {
    return DriveHasOf(TPattern::Class(), code, sub_code);
  }
  // As Find; a command the set lacks raises "TVeskPatternSet.Get: no <class> for command <code>".
  template <class TPattern>
  const TPattern& Get(uint8_t code) const {
    return static_cast<const TPattern&>(GetOf(TPattern::Class(), code));
  }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

 private:
  bool DriveHasOf(const TVeskPatternClass& pattern_class, uint8_t code, int16_t sub_code) const;
  static constexpr int16_t kNoSubCode = -1;

  struct TEntry {
    int16_t sub_code;
    std::unique_ptr<TVeskPattern> pattern;

    bool Is(const TVeskPatternClass& pattern_class, uint8_t code, int16_t sub) const {
      return &pattern->PatternClass() == &pattern_class && pattern->CommandCode() == code &&
             sub_code == sub;
    }
  };

  // In place of the object of the same command.
  void Put(std::unique_ptr<TVeskPattern> pattern, int16_t sub_code);

  const TVeskPattern* FindOf(const TVeskPatternClass& pattern_class, uint8_t code,
                             int16_t sub_code) const;
  const TVeskPattern& GetOf(const TVeskPatternClass& pattern_class, uint8_t code) const;

  TVeskConnection& service_;
  std::vector<TEntry> entries_;
  uint8_t generation_ = 0;  // of the version last built
};

}  // namespace tav
