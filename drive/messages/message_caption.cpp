/*
 * Expands the placeholders of a message caption in one pass from left to right.
 * ExpandMessageCaption copies the plain text and hands the contents between two "#" marks to
 * PlaceholderText, which splits them at commas, checks the numbers and formats the value. Inserted
 * text is not scanned again, so a "#" in a unit's text does no harm.
 */
#include "drive/messages/message_caption.h"

#include <charconv>

#include "runtime/text/format.h"

namespace tav {

namespace {

// Empty fields are kept: "0,1,DEC," gives four, the last one empty. Empty text gives one empty
// field, so fields[0] exists in any case.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1) {
    fields.push_back(text.substr(from, comma - from));
  }
  fields.push_back(text.substr(from));
  return fields;
}

// The whole text must be the number: "-5" passes, while "", " 5", "+5" and "5x" fail.
bool DecimalValue(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// The text of one placeholder's contents; false when it is malformed.
bool PlaceholderText(const std::string& contents, const std::vector<int64_t>& values,
                     const TScaledText& scaled, std::string& text) {
  const std::vector<std::string> fields = Fields(contents);
  int64_t index = 0;
  int64_t number = 0;
  // The second field only has to be a number; its value has no influence on the text.
  if (!DecimalValue(fields[0], index) || fields.size() < 2 || !DecimalValue(fields[1], number) ||
      index < 0 || index >= static_cast<int64_t>(values.size())) {
    return false;
  }
  // The format word ends at the next ",": a placeholder of three fields has none.
  const std::string word = fields.size() >= 4 ? fields[2] : "";
  const int64_t value = values[static_cast<size_t>(index)];
  if (word == "DEC") {
    text = std::to_string(value);
  } else if (word == "HEX") {
    // 255 becomes "$00FF"; a negative value shows all 64 bits, so -1 becomes "$" and sixteen "F".
    text = Format("$%4.4llX", static_cast<unsigned long long>(value));
  } else if (word == "SCALED") {
    int64_t uuid = 0;
    const std::string unit_text = scaled && DecimalValue(fields[3], uuid)
                                      ? scaled(static_cast<int32_t>(uuid), value)
                                      : std::string();
    text = unit_text.empty() ? std::to_string(value) : unit_text;
  }
  return true;
}

}  // namespace

// With values {1500}, "Speed #0,1,DEC,# rpm" becomes "Speed 1500 rpm". The counter is only added
// to, so the caller sets it to zero.
std::string ExpandMessageCaption(const std::string& caption, const std::vector<int64_t>& values,
                                 const TScaledText& scaled, int32_t& malformed) {
  std::string result;
  size_t from = 0;
  for (size_t open; (open = caption.find('#', from)) != std::string::npos;) {
    result.append(caption, from, open - from);
    size_t close = caption.find('#', open + 1);
    // Without a closing mark the rest of the caption is the placeholder.
    if (close == std::string::npos) close = caption.size();
    std::string text;
    if (PlaceholderText(caption.substr(open + 1, close - open - 1), values, scaled, text)) {
      result += text;
    } else {
      ++malformed;
    }
    // Stepping past the end here would make the final append throw out_of_range.
    from = close == caption.size() ? close : close + 1;
  }
  result.append(caption, from);
  return result;
}

}  // namespace tav
