/*
 * Passes the engine's requests on to the clock, the standard library and the platform window.
 * Without a window the placing and cursor calls do nothing.
 */
#include "v/Rasteriser/DirectX_8/Platform_services.h"

#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/Millisecond_Clock.h"

#include <chrono>
#include <cstdlib>
#include <thread>

uint32_t Platform_services::Milliseconds() { return Millisecond_Clock(); }

void Platform_services::Sleep(const uint32_t milliseconds) {
  // The thread sleeps at least this long; the scheduler may make it longer.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int32_t Platform_services::Random() { return std::rand(); }

// Without a window the result is false, and x and y keep their values.
bool Platform_services::Cursor_Position(int32_t &x, int32_t &y) {
  return window != nullptr && window->Cursor_Position(x, y);
}

// Without a window the size is 0 x 0, so callers must not divide by it unchecked.
void Platform_services::Client_Size(int32_t &width, int32_t &height) {
  width = window != nullptr ? window->Width() : 0;
  height = window != nullptr ? window->Height() : 0;
}

void Platform_services::Show_System_Cursor(const bool show) {
  if (window != nullptr) {
    window->Show_Cursor(show);
  }
}

void Platform_services::Place_Windowed(const int32_t width, const int32_t height) {
  if (window != nullptr) {
    window->Place_Windowed(width, height);
  }
}

void Platform_services::Place_Full_Screen() {
  if (window != nullptr) {
    window->Cover_Display();
  }
}
