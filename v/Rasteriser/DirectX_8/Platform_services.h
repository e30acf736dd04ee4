#pragma once

#include "v/Rasteriser/DirectX_8/System_services.h"

// The engine's services on the real system: the monotonic clock, a real
// sleep, the standard rand and the platform window (borrowed; null for none).
class Platform_services : public System_services {
 public:
  explicit Platform_services(platform::Window *window) : window(window) {}

  uint32_t Milliseconds() override;
  void Sleep(uint32_t milliseconds) override;
  int32_t Random() override;
  platform::Window *Window() override { return window; }
  bool Cursor_Position(int32_t &x, int32_t &y) override;
  void Client_Size(int32_t &width, int32_t &height) override;
  void Show_System_Cursor(bool show) override;
  void Place_Windowed(int32_t width, int32_t height) override;
  void Place_Full_Screen() override;

 private:
  platform::Window *const window;
};
