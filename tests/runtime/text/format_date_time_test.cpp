/*
 * Checks FormatDateTime on one table of formats, mostly for a single afternoon, with midnight and
 * noon added where the hour matters. A helper fills the local time by hand, and the classic locale
 * is passed in, so names and date order do not depend on the machine.
 */
#include "runtime/text/format_date_time.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Tuesday, 5 March 2024, at the given time of day.
TLocalTime At(int hour, int minute, int second, int milliseconds) {
  TLocalTime time;
  // tm_year counts from 1900 and tm_mon from 0. Nothing here derives the weekday from the date, so
  // tm_wday has to be set to match it.
  time.calendar.tm_year = 124;
  time.calendar.tm_mon = 2;
  time.calendar.tm_mday = 5;
  time.calendar.tm_wday = 2;
  time.calendar.tm_hour = hour;
  time.calendar.tm_min = minute;
  time.calendar.tm_sec = second;
  time.milliseconds = milliseconds;
  return time;
}

TEST(FormatDateTimeTest, FormatLettersInTheClassicLocale) {
  struct TCase {
    const char* format;
    TLocalTime time;
    const char* text;
  };
  const TLocalTime afternoon = At(14, 7, 9, 45);
  // With an am/pm marker hour 14 prints as 2, while hours 0 and 12 both print as 12. The format
  // "c" drops the time at midnight. A quoted literal between hour and "mm" still leaves "mm" as
  // minutes.
  const TCase cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", afternoon, "2024-03-05 14:07:09.045"},
      {"d.m.yy", afternoon, "5.3.24"},
      {"hh:mm", afternoon, "14:07"},  // "m" after an hour is minutes
      {"hh 'x' mm", afternoon, "14 x 07"},
      {"h:m:s", afternoon, "14:7:9"},
      {"HH:NN:SS", afternoon, "14:07:09"},
      {"hhh", afternoon, "14"},
      {"yy yyy yyyy", afternoon, "24 2024 2024"},
      {"z zz zzz zzzz", afternoon, "45 45 045 045"},
      {"ddd dddd mmm mmmm", afternoon, "Tue Tuesday Mar March"},
      {"'hh' \"nn\" hh", afternoon, "hh nn 14"},
      {"'open", afternoon, "open"},
      {"dd/mm/yyyy", afternoon, "05/03/2024"},
      {"h am/pm", afternoon, "2 pm"},
      {"h AM/PM", afternoon, "2 PM"},
      {"h a/p", afternoon, "2 p"},
      {"hh ampm", afternoon, "02 PM"},
      {"h am/pm", At(0, 0, 0, 0), "12 am"},
      {"h am/pm", At(12, 0, 0, 0), "12 pm"},
      {"ddddd", afternoon, "03/05/24"},
      {"tt", afternoon, "14:07:09"},
      {"t", afternoon, "14:07"},
      {"c", afternoon, "03/05/24 14:07:09"},
      {"c", At(0, 0, 0, 0), "03/05/24"},
      {"x-q!", afternoon, "x-q!"},
      {"", afternoon, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, c.time, std::locale::classic()), c.text) << c.format;
  }
}

}  // namespace
}  // namespace tav
