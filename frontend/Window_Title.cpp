/*
 * Composes the window title from the build number, the program file's last write time and a given
 * text. Build_Window_Title gathers the values; Format_Window_Title works from its arguments alone.
 */
#include "frontend/Window_Title.h"

#include "Build_Version.h"
#include "core/Text_Encoding.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr size_t TITLE_MAX = 259;

// The program file's last write; the epoch when it cannot be read.
std::time_t Program_Write_Time() {
  struct stat status {};
  // On Linux this path links to the running program, and stat follows the link.
  if (stat("/proc/self/exe", &status) != 0) {
    return 0;
  }
  return status.st_mtime;
}

}  // namespace

std::tm Local_Time(const std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

std::string Format_Window_Title(const int32_t buildNumber, const std::tm &local, const std::wstring &text) {
  char title[TITLE_MAX + 1];
  // tm counts months from 0 and years from 1900, hence the additions.
  std::snprintf(title, sizeof title, "Quellvane %s [Build %d] - %02d/%02d/%d  %02d:%02d - [%s]", "Final Release",
                buildNumber, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                Wide_To_Utf8(text).c_str());
  return title;
}

std::string Build_Window_Title(const std::wstring &text) {
  return Format_Window_Title(QV_BUILD_NUMBER, Local_Time(Program_Write_Time()), text);
}
