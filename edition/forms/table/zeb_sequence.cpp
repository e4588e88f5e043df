/*
 * Turns the sequencer's text into the 33 slots. The text is cut at commas and trimmed, then Parse
 * walks the slots with one cursor into the pieces. A pause slot takes a piece only if it starts
 * with p; otherwise it stays 0 and the same piece goes to the command slot after it. The first
 * fault sets Error and ends the walk.
 */
#include "edition/forms/table/zeb_sequence.h"

#include <charconv>
#include <optional>
#include <vector>

#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {

std::string TrimBlanksAndTabs(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    pieces.push_back(TrimBlanksAndTabs(text.substr(start, comma - start)));
    start = comma + 1;
  }
  pieces.push_back(TrimBlanksAndTabs(text.substr(start)));
  return pieces;
}

// Decimal digits only, within [min, max].
std::optional<int32_t> NumberIn(const std::string& digits, int32_t min, int32_t max) {
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // from_chars skips no blanks and stops at the first foreign character, so "p 200" and "8x" are
  // refused. A value too large for int32_t comes back as an error.
  if (digits.empty() || error != std::errc() || stop != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

bool IsPause(const std::string& piece) {
  return !piece.empty() && (piece[0] == 'p' || piece[0] == 'P');
}

}  // namespace

TZebSequence TZebSequence::Parse(const std::string& text, int32_t command_count,
                                 const TSLDictionary& texts) {
  TZebSequence sequence;
  const auto refuse = [&](const std::string& piece, const char* key) {
    sequence.Error = "'" + piece + "' " + texts.GetString(key);
    return sequence;
  };
  const std::vector<std::string> pieces = SplitAtCommas(text);
  size_t next = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string piece = next < pieces.size() ? pieces[next] : "";
    if (slot % 2 == 0) {
      if (!IsPause(piece)) continue;  // no pause: the piece is the command that follows
      const std::optional<int32_t> pause = NumberIn(piece.substr(1), 0, kMaxPause);
      if (!pause) return refuse(piece, "InvalidPauseTime");
      sequence.Slots[slot] = *pause;
      ++next;
      continue;
    }
    if (IsPause(piece)) {
      sequence.Error = texts.GetString("SeqTwoPause");
      return sequence;
    }
    if (piece.empty()) {
      // An empty piece may only be the last: "2,3," ends after command 3, while "2,,3" is refused.
      if (next + 1 < pieces.size()) return refuse(piece, "InvalidSeqCmdNo");
      return sequence;
    }
    const std::optional<int32_t> command = NumberIn(piece, 1, command_count);
    if (!command) return refuse(piece, "InvalidSeqCmdNo");
    sequence.Slots[slot] = *command;
    ++next;
  }
  // Odd slots 1 to 31 hold 16 commands and slot 32 a last pause. A 17th command is left over and
  // gives the error; empty leftovers don't.
  for (; next < pieces.size(); ++next) {
    if (!pieces[next].empty()) sequence.Error = texts.GetString("MaxSeqLength");
  }
  return sequence;
}

}  // namespace tav
