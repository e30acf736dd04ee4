#pragma once

#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/System_services.h"

#include <cstdint>
#include <memory>

// Services of a benchmark: a clock that stands still, no window and no
// cursor, so that only the drawing is measured.
class Idle_services : public System_services {
 public:
  uint32_t Milliseconds() override { return 0; }
  void Sleep(uint32_t) override {}
  int32_t Random() override { return 0; }
  platform::Window *Window() override { return nullptr; }
  bool Cursor_Position(int32_t &, int32_t &) override { return false; }
  void Client_Size(int32_t &width, int32_t &height) override { width = height = 0; }
  void Show_System_Cursor(bool) override {}
  void Place_Windowed(int32_t, int32_t) override {}
  void Place_Full_Screen() override {}
};

// The vertices the geometry batcher hands the device: transformed, with
// diffuse and specular colours and one texture coordinate set.
struct Batched_vertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

// A driver on a recording device, windowed at the given size: the same
// device for a benchmark and the reference beside it.
struct Recording_Engine {
  explicit Recording_Engine(const uint32_t width = 1024, const uint32_t height = 768) {
    auto owned = std::make_unique<platform::Recording_System>();
    system = owned.get();
    display = std::make_unique<Display_system>(options, services, std::move(owned));
    DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
    auto made =
        DirectX_8::Driver::Create_Windowed(*display, *system, platform::Device_Type::Hal, width, height, outcome);
    driver = made.get();
    display->Install_Driver(std::move(made));
  }

  platform::Registry registry;
  Engine_options options{registry};
  Idle_services services;
  platform::Recording_System *system = nullptr;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
};
