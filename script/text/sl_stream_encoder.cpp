#include "script/text/sl_stream_encoder.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/text/script_chars.h"
#include "script/values/sl_char_stream.h"
#include "script/composites/sl_composite.h"

namespace tav {

namespace {
// The stream gets the text in pieces of about this size.
constexpr size_t kFlushSize = 4096;
// From here on the fixed notation would show more digits than a real holds.
constexpr double kFixedLimit = 1e18;
constexpr int kDecimals = 15;

[[noreturn]] void RaiseIllegalIdent(const std::string& name) {
  throw Exception(
      Format("%s.CheckIdent: illegal ident '%s'", ClassNameOf(typeid(TSLStreamEncoder)), name));
}

void AppendDecimal(std::string& text, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The decimal exponent written after the "e" at e.
int ExponentAt(std::string_view scientific, size_t e) {
  int exponent = 0;
  const size_t digits = scientific[e + 1] == '-' || scientific[e + 1] == '+' ? e + 2 : e + 1;
  std::from_chars(scientific.data() + digits, scientific.data() + scientific.size(), exponent);
  return scientific[e + 1] == '-' ? -exponent : exponent;
}

// The text of value in the given form; precision -1 for the shortest that reads back as value.
std::string_view RealText(char (&buffer)[400], double value, std::chars_format form,
                          int precision = -1) {
  const auto result = precision < 0
                          ? std::to_chars(buffer, buffer + sizeof buffer, value, form)
                          : std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
  return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
}

// Whether writing the real with at most 15 decimals keeps its first 15 significant digits.
bool FixedKeepsDigits(double magnitude) {
  if (magnitude == 0) return true;
  char buffer[400];
  const std::string_view scientific =
      RealText(buffer, magnitude, std::chars_format::scientific, 14);
  const size_t e = scientific.find('e');  // d.ddddddddddddddde-xx
  const size_t last_digit = scientific.find_last_not_of('0', e - 1);
  const auto significant =
      static_cast<int>(last_digit == 0 ? 1 : last_digit);  // the point not counted
  return significant <= ExponentAt(scientific, e) + kDecimals + 1;
}

// At least one digit on each side of the point, at most 15 decimals, no trailing zeros after the
// first decimal.
void AppendFixed(std::string& text, double value) {
  char buffer[400];
  std::string_view fixed = RealText(buffer, value, std::chars_format::fixed);
  size_t point = fixed.find('.');
  if (point != std::string_view::npos && fixed.size() - point - 1 > kDecimals) {
    fixed = RealText(buffer, value, std::chars_format::fixed, kDecimals);
    fixed.remove_suffix(fixed.size() - 1 - fixed.find_last_not_of('0'));
  }
  text += fixed;
  if (point == std::string_view::npos) text += ".0";
  if (text.back() == '.') text += '0';
}

// The shortest text that reads back as value, with an exponent: 1E-20, -2.5E18.
void AppendExponent(std::string& text, double value) {
  char buffer[400];
  const std::string_view scientific = RealText(buffer, value, std::chars_format::scientific);
  const size_t e = scientific.find('e');  // d.ddde+xx
  text += scientific.substr(0, e);
  text += 'E';
  AppendDecimal(text, ExponentAt(scientific, e));
}
}  // namespace

void TSLStreamEncoder::Encode(TSLCharStream& stream, const TSLObject* object) {
  stream_ = &stream;
  written_.assign(1, nullptr);
  composite_names_.clear();
  depth_ = 0;
  try {
    EncodeObject(object);
  } catch (...) {
    Flush();
    written_.clear();
    throw;
  }
  Flush();
  written_.clear();
}

void TSLStreamEncoder::Flush() {
  if (text_.empty()) return;
  try {
    stream_->WriteString(text_);
  } catch (...) {
    text_.clear();
    throw;
  }
  text_.clear();
}

// A name is parts joined by single separators, each part beginning with a name start; it may
// end with a separator.
void TSLStreamEncoder::CheckIdent(const std::string& name) {
  const auto* chars = reinterpret_cast<const uint8_t*>(name.data());
  const size_t size = name.size();
  if (size == 0) RaiseIllegalIdent(name);
  for (size_t i = 0; i < size; ++i) {  // each turn reads one part and the separator behind it
    if (!IsNameStart(chars[i])) RaiseIllegalIdent(name);
    for (++i; i < size && IsNameChar(chars[i]); ++i) {
    }
    if (i < size && !IsNameSeparator(chars[i])) RaiseIllegalIdent(name);
  }
}

void TSLStreamEncoder::EncodeInteger(int64_t value) {
  AppendDecimal(text_, value);
  text_ += ' ';
}

void TSLStreamEncoder::EncodeReal(double value) {
  if (!std::isfinite(value)) {
    throw Exception(
        Format("%s.EncodeReal: the real %s has no written form", ClassName(), FloatToStr(value)));
  }
  const double magnitude = std::fabs(value);
  if (magnitude < kFixedLimit && FixedKeepsDigits(magnitude)) {
    AppendFixed(text_, value);
  } else {
    AppendExponent(text_, value);
  }
  text_ += ' ';
}

void TSLStreamEncoder::EncodeString(const std::string& text) {
  text_ += '\'';
  for (const char c : text) {
    switch (c) {
      case '\n':
        text_ += "@l";
        break;
      case '\r':
        text_ += "@n";
        break;
      case '\'':
        text_ += "@'";
        break;
      case '@':
        text_ += "@@";
        break;
      default:
        text_ += c;
    }
  }
  text_ += "' ";
}

void TSLStreamEncoder::EncodeBoolean(bool value) { text_ += value ? "#1 " : "#0 "; }

void TSLStreamEncoder::EncodeIdent(const std::string& name, bool executable) {
  CheckIdent(name);
  // The decoder reads a literal name up to its last name character only.
  if (!executable && IsNameSeparator(static_cast<uint8_t>(name.back()))) {
    RaiseIllegalIdent(name);
  }
  if (!executable) text_ += '/';
  text_ += name;
  text_ += ' ';
}

void TSLStreamEncoder::EncodeObject(const TSLObject* object) {
  if (!object) {
    text_ += "@0 ";
  } else if (Is<TSLComposite>(object)) {
    EncodeComposite(*static_cast<const TSLComposite*>(object));
  } else {
    object->Encode(*this);
  }
  if (text_.size() >= kFlushSize) Flush();
}

void TSLStreamEncoder::EncodeComposite(const TSLComposite& composite) {
  const int32_t index = composite.EncoderIndex();
  if (index > 0 && static_cast<size_t>(index) < written_.size() &&
      written_[static_cast<size_t>(index)] == &composite) {
    text_ += '@';
    EncodeInteger(index);
    return;
  }
  OpenComposite(&composite, composite.GetCompositeType());
  composite.EncodeContents(*this);
  EndComposite();
}

void TSLStreamEncoder::BeginComposite(char type) { OpenComposite(nullptr, type); }

void TSLStreamEncoder::OpenComposite(const TSLComposite* composite, char type) {
  if (depth_ == kMaxDepth) {
    throw Exception(
        Format("%s.EncodeObject: composites nested deeper than %d levels", ClassName(), kMaxDepth));
  }
  if (composite) composite->SetEncoderIndex(static_cast<int32_t>(written_.size()));
  written_.push_back(composite);
  text_ += '[';
  text_ += type;
  if (composite && !composite->Name().empty()) {
    CheckCompositeName(composite->Name());
    text_ += ':';
    text_ += composite->Name();
  }
  text_ += ' ';
  ++depth_;
}

void TSLStreamEncoder::EndComposite() {
  --depth_;
  text_ += "] ";
  if (text_.size() >= kFlushSize) Flush();
}

void TSLStreamEncoder::CheckCompositeName(const std::string& name) {
  CheckIdent(name);
  // The decoder reads a composite name without separators, and a name once per text.
  for (const char c : name) {
    if (IsNameSeparator(static_cast<uint8_t>(c))) RaiseIllegalIdent(name);
  }
  if (!composite_names_.insert(LowerCase(name)).second) {
    throw Exception(Format("%s.EncodeObject: a second composite named '%s' could not be read back",
                           ClassName(), name));
  }
}

}  // namespace tav
