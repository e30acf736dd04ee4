#pragma once

#include "v/Rasteriser/DirectX_8/System_services.h"

#include <cstdint>
#include <deque>
#include <vector>

// Services a test drives: a clock that only moves when the test or a sleep
// moves it, scripted random numbers, a cursor placed by hand, and a record
// of every sleep, cursor step and window placement.
class Test_services : public System_services {
 public:
  uint32_t Milliseconds() override { return now; }
  void Sleep(const uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  int32_t Random() override {
    if (randoms.empty()) {
      return 0;
    }
    const int32_t value = randoms.front();
    randoms.pop_front();
    return value;
  }
  platform::Window *Window() override { return nullptr; }
  bool Cursor_Position(int32_t &x, int32_t &y) override {
    x = cursorX;
    y = cursorY;
    return cursorKnown;
  }
  void Client_Size(int32_t &width, int32_t &height) override {
    width = clientWidth;
    height = clientHeight;
  }
  void Show_System_Cursor(const bool show) override { cursorSteps.push_back(show); }
  void Place_Windowed(const int32_t width, const int32_t height) override {
    windowedPlacements.push_back({width, height});
  }
  void Place_Full_Screen() override { ++fullScreenPlacements; }

  struct Size {
    int32_t width, height;
    bool operator==(const Size &) const = default;
  };

  uint32_t now = 1000;
  std::vector<uint32_t> sleeps;
  std::deque<int32_t> randoms;
  bool cursorKnown = true;
  int32_t cursorX = 10;
  int32_t cursorY = 10;
  int32_t clientWidth = 640;
  int32_t clientHeight = 480;
  std::vector<bool> cursorSteps;
  std::vector<Size> windowedPlacements;
  int fullScreenPlacements = 0;
};
