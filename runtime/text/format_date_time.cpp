/*
 * Writes a moment by walking a format string once, and supplies the current time and the user's
 * locale for it. TDateTimeWriter::Write splits the format into runs of one letter, am/pm markers
 * and everything else, and a helper for each appends to out_. Names and whole dates or times come
 * from std::put_time under the given locale, plain numbers from the calendar fields. The choice of
 * a 12-hour clock is made before the walk, since the marker may follow the hour.
 */
#include "runtime/text/format_date_time.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "runtime/text/format.h"

namespace tav {

namespace {
// Whether text holds prefix at position, letter case ignored; position lies inside text.
bool StartsWithText(const std::string& text, size_t position, const char* prefix) {
  // Near the end substr gives a shorter text, whose size differs from the prefix, so the answer is
  // false.
  return SameText(text.substr(position, std::strlen(prefix)), prefix);
}

// A 12-hour clock when the format holds an am/pm marker outside quotes.
bool UsesTwelveHours(const std::string& format) {
  // The open quote character, or 0 outside quotes; the other kind of quote does not close it.
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (quote) {
      if (format[i] == quote) quote = 0;
    } else if (format[i] == '\'' || format[i] == '"') {
      quote = format[i];
    } else if (StartsWithText(format, i, "am/pm") || StartsWithText(format, i, "a/p") ||
               StartsWithText(format, i, "ampm")) {
      return true;
    }
  }
  return false;
}

class TDateTimeWriter {
 public:
  TDateTimeWriter(const TLocalTime& time, const std::locale& locale)
      : time_(time), locale_(locale) {}

  // out_ is not cleared, so a writer is good for one call.
  std::string Write(const std::string& format) {
    twelve_hours_ = UsesTwelveHours(format);
    char last_letter = 0;
    size_t i = 0;
    while (i < format.size()) {
      const char c = format[i];
      char letter = AsciiUpper(c);
      if (letter < 'A' || letter > 'Z') {
        i = WriteOther(format, i);
        continue;
      }
      // Separators leave last_letter alone, so in "hh:mm" the "m" still follows the hour and means
      // minutes. The rewritten 'N' is then remembered, and a later "m" is a month again.
      if (letter == 'M' && last_letter == 'H') letter = 'N';
      last_letter = letter;
      if (letter == 'A') {
        i = WriteMarker(format, i);
        continue;
      }
      // The run is compared with the character itself, not with letter, which may have turned from
      // 'M' into 'N'.
      size_t count = 1;
      while (i + count < format.size() && AsciiUpper(format[i + count]) == AsciiUpper(c)) ++count;
      WriteLetters(letter, count, format.substr(i, count));
      i += count;
    }
    return out_;
  }

 private:
  size_t WriteOther(const std::string& format, size_t i) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      // Without a closing quote the rest of the format is literal text.
      const size_t end = format.find(c, i + 1);
      out_ += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      return end == std::string::npos ? format.size() : end + 1;
    }
    out_ += c == '/' ? DateSeparator() : std::string(1, c);
    return i + 1;
  }

  size_t WriteMarker(const std::string& format, size_t i) {
    const bool morning = time_.calendar.tm_hour < 12;
    if (StartsWithText(format, i, "am/pm")) {
      // Copies the half that applies from the format itself, which keeps its case: "AM/PM" gives
      // "PM" in the afternoon, "am/pm" gives "pm".
      out_ += format.substr(morning ? i : i + 3, 2);
      return i + 5;
    }
    if (StartsWithText(format, i, "a/p")) {
      out_ += format[morning ? i : i + 2];
      return i + 3;
    }
    if (StartsWithText(format, i, "ampm")) {
      out_ += morning ? "AM" : "PM";
      return i + 4;
    }
    // An "a" that starts no marker is written as it stands.
    out_ += format[i];
    return i + 1;
  }

  void WriteLetters(char letter, size_t count, const std::string& letters) {
    const std::tm& t = time_.calendar;
    const size_t digits = std::min<size_t>(count, 2);
    switch (letter) {
      case 'D':
        if (count <= 2) {
          Number(t.tm_mday, digits);
        } else {
          // Six or more letters give a long date in fixed order, with the names from the locale.
          out_ += Put(count == 3 ? "%a" : count == 4 ? "%A" : count == 5 ? "%x" : "%A, %d %B %Y");
        }
        break;
      case 'M':
        if (count <= 2) Number(t.tm_mon + 1, digits);
        else out_ += Put(count == 3 ? "%b" : "%B");
        break;
      case 'Y':
        // tm_year counts from 1900: 107 is 2007 and gives "07", for a single "y" too.
        if (count <= 2) Number((t.tm_year + 1900) % 100, 2);
        else Number(t.tm_year + 1900, 4);
        break;
      // Maps 0 to 12, 12 to 12 and 13 to 1 on the 12-hour clock.
      case 'H': Number(twelve_hours_ ? (t.tm_hour + 11) % 12 + 1 : t.tm_hour, digits); break;
      case 'N': Number(t.tm_min, digits); break;
      case 'S': Number(t.tm_sec, digits); break;
      case 'Z': Number(time_.milliseconds, std::min<size_t>(count, 3)); break;
      case 'T': out_ += Put(count == 1 ? "%R" : "%X"); break;
      case 'C':
        out_ += Put("%x");
        if (t.tm_hour != 0 || t.tm_min != 0 || t.tm_sec != 0) out_ += " " + Put("%X");
        break;
      default: out_ += letters;
    }
  }

  // At least digits digits, with leading zeros.
  void Number(int value, size_t digits) { out_ += Format("%0*d", static_cast<int>(digits), value); }

  std::string Put(const char* pattern) const {
    std::ostringstream stream;
    // The locale must be set before put_time writes, or the names would come from the global one.
    stream.imbue(locale_);
    stream << std::put_time(&time_.calendar, pattern);
    return stream.str();
  }

  std::string DateSeparator() const {
    // The separator of the locale's date: the first character of it that is no digit.
    for (const char c : Put("%x")) {
      // A date such as 03.02.2024 gives ".".
      if (c < '0' || c > '9') return std::string(1, c);
    }
    return "/";
  }

  // References again: time and locale must live as long as the writer.
  const TLocalTime& time_;
  const std::locale& locale_;
  bool twelve_hours_ = false;
  std::string out_;
};
}  // namespace

TLocalTime LocalTimeNow() {
  // Seconds and milliseconds both come from this one reading, so no time passes between them.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  TLocalTime time;
  localtime_r(&seconds, &time.calendar);
  time.milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return time;
}

const std::locale& SystemLocale() {
  // Built once, at the first call; later changes of the environment have no effect.
  // std::locale("") throws when the environment names an unknown locale.
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

std::string FormatDateTime(const std::string& format, const TLocalTime& time,
                           const std::locale& locale) {
  return TDateTimeWriter(time, locale).Write(format);
}

}  // namespace tav
