#include "frontend/Window_Title.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace window_title_test {

namespace {

// Runs the body with the TZ variable set, restoring the old zone after.
class Time_Zone {
 public:
  explicit Time_Zone(const char *zone) {
    const char *const old = std::getenv("TZ");
    hadOld = old != nullptr;
    if (hadOld) {
      previous = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Time_Zone() {
    if (hadOld) {
      setenv("TZ", previous.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadOld = false;
  std::string previous;
};

std::time_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return timegm(&t);
}

TEST(Window_Title, Shows_The_Build_And_The_Program_Date_In_Local_Time) {
  const struct {
    const char *zone;
    std::time_t written;
    const char *title;
  } cases[] = {
      {"UTC0", Utc(2026, 12, 14, 9, 5), "Quellvane Final Release [Build 123] - 14/12/2026  09:05 - [Tutorial]"},
      // An hour ahead of UTC: the hour goes up by one.
      {"UTC-1", Utc(2026, 12, 14, 9, 5), "Quellvane Final Release [Build 123] - 14/12/2026  10:05 - [Tutorial]"},
      // Across midnight the date moves with the hour, never to hour 24 or -1.
      {"UTC-1", Utc(2026, 12, 31, 23, 30), "Quellvane Final Release [Build 123] - 01/01/2027  00:30 - [Tutorial]"},
      {"UTC+5", Utc(2026, 12, 14, 2, 0), "Quellvane Final Release [Build 123] - 13/12/2026  21:00 - [Tutorial]"},
  };
  for (const auto &c : cases) {
    Time_Zone zone(c.zone);
    EXPECT_EQ(c.title, Format_Window_Title(123, Local_Time(c.written), L"Tutorial")) << c.zone;
  }
}

TEST(Window_Title, Start_Up_Title_Has_An_Empty_Text_And_Long_Texts_Are_Cut) {
  const std::string title = Build_Window_Title(L"");
  EXPECT_EQ(0u, title.find("Quellvane Final Release [Build "));
  EXPECT_EQ(" - []", title.substr(title.size() - 5));
  EXPECT_EQ(259u, Build_Window_Title(std::wstring(400, L'x')).size());
}

}  // namespace

}  // namespace window_title_test
