#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The game window's title: "Quellvane Final Release [Build N] - DD/MM/YYYY
// HH:MM - [TEXT]" with the program file's last write in local time and the
// given text (a game file's name, or nothing at start-up).
std::string Build_Window_Title(const std::wstring &text);

// The title from a build number and a local time; at most 259 bytes.
std::string Format_Window_Title(int32_t buildNumber, const std::tm &local, const std::wstring &text);

// The time in the machine's time zone, daylight saving included.
std::tm Local_Time(std::time_t time);
