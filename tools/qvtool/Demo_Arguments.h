#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Engine_options;
class Game_interface;
namespace DirectX_8 {
class Driver;
}
namespace platform {
class Window;
}

// What the drawing demos of qvtool share: their options, their frame loop
// with a device loss on demand, and the picture they leave behind.
struct Demo_Arguments {
  int32_t width = 800;
  int32_t height = 600;
  // 0: until the window closes.
  uint32_t frames = 0;
  std::string png;
  // 0: never.
  uint32_t lossFrame = 0;
};

// --size WxH, --frames N, --png FILE, --simulate-loss K, in pairs.
bool Parse_Demo_Arguments(const std::vector<std::string> &arguments, Demo_Arguments &out);
// Windowed at the asked size, clearing every frame, writing the
// enumerations: the demo's own options, never the player's.
void Demo_Options(Engine_options &options, const Demo_Arguments &arguments);
// Frames and window messages until the window closes or the frames are
// drawn; frame N is drawn at clock time N x millisecondsPerFrame, so that a
// frame looks the same whether or not frames before it were lost. Prints
// each change of the device's state; true when the device ends usable.
bool Run_Demo_Frames(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
                     const Demo_Arguments &arguments, uint32_t millisecondsPerFrame);
bool Write_Demo_Png(const DirectX_8::Driver &driver, const std::string &path);
