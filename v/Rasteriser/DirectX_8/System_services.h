#pragma once

#include <cstdint>

namespace platform {
class Window;
}

// What the engine asks of the system around it: time, sleep, the standard
// random numbers and the window. The game passes Platform_services; tests
// pass their own, which drive the clock and record what is asked.
class System_services {
 public:
  virtual ~System_services() = default;

  // Milliseconds from an arbitrary start, wrapping at 2^32.
  virtual uint32_t Milliseconds() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // As the standard rand: 0 .. RAND_MAX.
  virtual int32_t Random() = 0;

  // The window the device draws into; null when there is none (tests).
  virtual platform::Window *Window() = 0;
  // The cursor relative to the window's drawing area (it may lie outside
  // it); false when the position cannot be had.
  virtual bool Cursor_Position(int32_t &x, int32_t &y) = 0;
  // The drawing area's size in pixels.
  virtual void Client_Size(int32_t &width, int32_t &height) = 0;
  // One step of the system cursor's display count, up or down.
  virtual void Show_System_Cursor(bool show) = 0;
  // A framed window with a drawing area of the size, shown normally.
  virtual void Place_Windowed(int32_t width, int32_t height) = 0;
  // A borderless window covering the whole display.
  virtual void Place_Full_Screen() = 0;
};
