/*
 * Shows a fixed test picture through the engine's driver in a window, as a qvtool command.
 * Run_Enginedemo parses the options, builds window, services and facade in that order, sets a
 * display mode and makes the checker texture. It then hands the facade a drawer that calls
 * Enginedemo_Draw_Picture, and Run_Demo_Frames drives the frames. The picture uses the driver for
 * shapes but sets the first texture stage on the device directly, so each change of stage must
 * come before the shapes that depend on it.
 */
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sides in pixels: 64 / 8 gives eight squares along each edge, and an even number makes the
// pattern repeat without a seam.
constexpr uint32_t CHECKER_SIDE = 64;
constexpr uint32_t CHECKER_SQUARE = 8;

// A grey and white checker board in the device's 32-bit layout.
std::unique_ptr<platform::Render_Texture> Make_Checker(platform::Render_Device &device) {
  // Stays null until Create_Texture fills it. Failure to create or to load ends in a null return,
  // which the caller tests.
  std::unique_ptr<platform::Render_Texture> texture;
  if (device.Create_Texture(CHECKER_SIDE, CHECKER_SIDE, 1, 0, platform::Surface_Format::X8R8G8B8,
                            platform::Memory_Pool::Managed, texture) != platform::Render_Result::Ok) {
    return nullptr;
  }
  std::vector<uint8_t> pixels;
  pixels.reserve(CHECKER_SIDE * CHECKER_SIDE * 4);
  for (uint32_t y = 0; y < CHECKER_SIDE; ++y) {
    for (uint32_t x = 0; x < CHECKER_SIDE; ++x) {
      // The parity of column plus row picks the shade: x = 8, y = 0 gives 1 + 0, odd, so grey 96;
      // x = 8, y = 8 gives 1 + 1, even, so white 255.
      const uint8_t level = ((x / CHECKER_SQUARE) + (y / CHECKER_SQUARE)) % 2 == 0 ? 255 : 96;
      // The three colour bytes are equal, so their order in memory makes no difference to the
      // picture.
      pixels.insert(pixels.end(), {level, level, level, 255});
    }
  }
  const platform::Pixel_Rect whole = {0, 0, CHECKER_SIDE, CHECKER_SIDE};
  // The source pitch is 64 * 4 = 256 bytes a row, matching the tightly packed vector. Source and
  // target rectangles are the same, so no filter is needed.
  if (texture->Load_From_Memory(0, whole, pixels, platform::Surface_Format::X8R8G8B8, CHECKER_SIDE * 4, whole,
                                platform::Load_Filter::None) != platform::Render_Result::Ok) {
    return nullptr;
  }
  return texture;
}

// Until materials exist the demo sets the first texture stage itself: the
// vertex colour alone, or the texture modulated by it.
void Use_Stage(platform::Render_Device &device, const platform::Render_Texture *texture) {
  using platform::Texture_Stage_State;
  device.Set_Texture(0, texture);
  // Without a texture, Select_Arg1 passes on the first argument, set below to the vertex colour.
  // With one, Modulate multiplies the texture by the vertex colour, so white vertices leave the
  // texture's colours as they are.
  const uint32_t op = static_cast<uint32_t>(texture != nullptr ? platform::Texture_Op::Modulate
                                                                : platform::Texture_Op::Select_Arg1);
  device.Set_Texture_Stage_State(0, Texture_Stage_State::Colour_Op, op);
  device.Set_Texture_Stage_State(0, Texture_Stage_State::Colour_Arg1,
                                 texture != nullptr ? platform::Texture_Arg::TEXTURE : platform::Texture_Arg::DIFFUSE);
  device.Set_Texture_Stage_State(0, Texture_Stage_State::Colour_Arg2, platform::Texture_Arg::DIFFUSE);
  device.Set_Texture_Stage_State(0, Texture_Stage_State::Alpha_Op, static_cast<uint32_t>(platform::Texture_Op::Disable));
}

// The same picture every frame, inside a margin so that the corners show
// the clear colour: Gouraud triangles, a fan of lines, a grid of points and
// a textured rectangle.
void Enginedemo_Draw_Picture(DirectX_8::Driver &driver, const platform::Render_Texture *checker) {
  platform::Render_Device &device = *driver.Device();
  const float w = static_cast<float>(driver.Screen_Width());
  const float h = static_cast<float>(driver.Screen_Height());
  // Turns fractions of the screen into pixels, so the layout follows the window size: at(0.15,
  // 0.8) on 800 x 600 is (120, 480).
  const auto at = [&](const float fx, const float fy) { return Vec2<float>{w * fx, h * fy}; };
  // The triangles, lines and points carry plain vertex colours, so the stage must be untextured
  // before they are drawn.
  Use_Stage(device, nullptr);
  driver.triangle(at(0.15f, 0.8f), at(0.3f, 0.2f), at(0.45f, 0.8f), Colour(0xFFFF0000u), Colour(0xFF00FF00u),
                  Colour(0xFF0000FFu));
  driver.triangle(at(0.3f, 0.88f), at(0.375f, 0.62f), at(0.45f, 0.88f), Colour(0xFFFFFF00u), Colour(0xFFFF00FFu),
                  Colour(0xFF00FFFFu));
  // Nine lines share one start point; their ends run from 0.55 to 0.87 of the width, all at 0.15
  // of the height.
  for (int i = 0; i <= 8; ++i) {
    const Vec2<float> end = at(0.55f + 0.04f * static_cast<float>(i), 0.15f);
    const Vec2<float> start = at(0.6f, 0.35f);
    driver.line({start.x, start.y, 0.0f, 1.0f}, {end.x, end.y, 0.0f, 1.0f}, Colour(0xFFFFFFFFu));
  }
  // Fifty points, from 0.15 to 0.42 across and 0.12 to 0.20 down.
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 10; ++column) {
      const Vec2<float> p = at(0.15f + 0.03f * static_cast<float>(column), 0.12f + 0.02f * static_cast<float>(row));
      driver.point({p.x, p.y, 0.0f, 1.0f}, Colour(0xFFFFC000u));
    }
  }
  Use_Stage(device, checker);
  const Vec2<float> topLeft = at(0.55f, 0.45f);
  const Vec2<float> bottomRight = at(0.85f, 0.85f);
  // The texture coordinates run from 0 to 1, so the rectangle shows the whole checker once,
  // stretched to its shape.
  driver.rect({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, {0.0f, 0.0f, 1.0f, 1.0f}, Colour(0xFFFFFFFFu),
              false);
  // Takes the checker off the stage so that whatever is drawn next does not pick it up.
  Use_Stage(device, nullptr);
}

int Run_Enginedemo(const std::vector<std::string> &arguments) {
  Demo_Arguments demo;
  if (!Parse_Demo_Arguments(arguments, demo)) {
    std::fprintf(stderr, "usage: qvtool enginedemo [--size WxH] [--frames N] [--png FILE] [--simulate-loss K]\n");
    return 2;
  }
  platform::Registry registry;
  Engine_options options(registry);
  // The options must be in place before the facade reads them in Set_Display_Mode_From_Options.
  Demo_Options(options, demo);
  platform::Window window("Quellvane engine demo", demo.width, demo.height, false);
  if (!window.Is_Valid()) {
    std::fprintf(stderr, "qvtool enginedemo: no window: %s\n", window.Error().c_str());
    return 1;
  }
  Platform_services services(&window);
  // Window and services are declared before the facade and so outlive it; the render system is
  // built on that same window.
  Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
  if (!facade.Set_Display_Mode_From_Options()) {
    std::fprintf(stderr, "qvtool enginedemo: no display mode could be set\n");
    return 1;
  }
  auto *const driver = dynamic_cast<DirectX_8::Driver *>(facade.Driver());
  // A driver of another type gives a null checker too, so the one test below also guards the later
  // uses of *driver. Declared after the facade, the texture is released before it.
  const std::unique_ptr<platform::Render_Texture> checker = driver != nullptr ? Make_Checker(*driver->Device()) : nullptr;
  if (checker == nullptr) {
    std::fprintf(stderr, "qvtool enginedemo: the checker texture could not be made\n");
    return 1;
  }
  // The drawer holds this function's locals by reference, so frames may be rendered only while it
  // runs. It ignores the clock time, which is why one millisecond a frame is enough below.
  facade.Set_Scene_Drawer([&](Rasteriser_driver &, uint32_t) { Enginedemo_Draw_Picture(*driver, checker.get()); });
  const bool usable = Run_Demo_Frames(facade, window, *driver, demo, 1);
  // The device state is tested first, so the back buffer is not read after a run that ended
  // without a usable device.
  if (!demo.png.empty() && (!usable || !Write_Demo_Png(*driver, demo.png))) {
    std::fprintf(stderr, "qvtool enginedemo: \"%s\" could not be written\n", demo.png.c_str());
    return 1;
  }
  return 0;
}

const Qvtool_Command_Registration enginedemoRegistration(
    "enginedemo", "enginedemo [--size WxH] [--frames N] [--png FILE] [--simulate-loss K]", Run_Enginedemo);

}  // namespace
