#pragma once

#include <ctime>
#include <locale>
#include <string>

namespace tav {

// A moment as the date and time format letters see it: local calendar time and milliseconds.
struct TLocalTime {
  std::tm calendar{};
  int milliseconds = 0;
};

TLocalTime LocalTimeNow();

// The user's locale for dates and times, the classic one when the environment names none that
// can be used.
const std::locale& SystemLocale();

// The time written with the original's format letters, case ignored: d dd (day), ddd dddd (day
// name), ddddd (the locale's date), dddddd (its long date), m mm (month; minutes right after an
// hour), mmm mmmm (month name), yy yyyy, h hh, n nn (minutes), s ss, z zzz (milliseconds), t tt
// (the locale's short and long time), c (date, and time when not midnight), am/pm a/p ampm (a
// 12-hour clock), "/" and ":" (separators), text in quotes as it stands; other characters
// stand for themselves.
std::string FormatDateTime(const std::string& format, const TLocalTime& time,
                           const std::locale& locale = SystemLocale());

}  // namespace tav
