/*
 * Reads the options the drawing demos share, applies them to the engine, runs the frame loop and
 * saves the final picture. Parse_Demo_Arguments fills a Demo_Arguments, which Demo_Options and
 * Run_Demo_Frames then read. The loop reports device changes by comparing state words between
 * frames, and Write_Demo_Png reads the back buffer once the loop is over.
 */
#include "tools/qvtool/Demo_Arguments.h"

#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Png_File.h"

#include <charconv>
#include <cstdio>

namespace {

// The whole text must be a decimal number: "12" passes, while "12a", an empty string and a value
// beyond 32 bits fail. A failed call may still have changed out, as "12a" stores 12 first.
bool Demo_Parse_Number(const std::string &text, uint32_t &out) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end;
}

// Splits at the first lower-case x, so "800x600" gives 800 and 600. Both sides must lie in 1 to
// 8192, and width and height are written together only after both pass.
bool Demo_Parse_Size(const std::string &text, int32_t &width, int32_t &height) {
  const size_t x = text.find('x');
  uint32_t w = 0;
  uint32_t h = 0;
  // The window layer takes sides up to the largest display the driver knows.
  if (x == std::string::npos || !Demo_Parse_Number(text.substr(0, x), w) || !Demo_Parse_Number(text.substr(x + 1), h) ||
      w == 0 || h == 0 || w > 8192 || h > 8192) {
    return false;
  }
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

bool Demo_Parse_Option(const std::string &name, const std::string &value, Demo_Arguments &out) {
  if (name == "--size") {
    return Demo_Parse_Size(value, out.width, out.height);
  }
  if (name == "--frames") {
    return Demo_Parse_Number(value, out.frames);
  }
  // Frames count from 1, so an explicit 0 is refused here; 0 stays the default for no loss.
  if (name == "--simulate-loss") {
    return Demo_Parse_Number(value, out.lossFrame) && out.lossFrame > 0;
  }
  if (name == "--png") {
    out.png = value;
    return !value.empty();
  }
  return false;
}

}  // namespace

// Options come as name and value, so an odd count is refused before arguments[i + 1] is read. A
// repeated option overwrites the earlier value.
bool Parse_Demo_Arguments(const std::vector<std::string> &arguments, Demo_Arguments &out) {
  if (arguments.size() % 2 != 0) {
    return false;
  }
  for (size_t i = 0; i < arguments.size(); i += 2) {
    if (!Demo_Parse_Option(arguments[i], arguments[i + 1], out)) {
      return false;
    }
  }
  return true;
}


namespace {

const char *Device_State(const DirectX_8::Driver &driver) {
  return driver.Is_Released() ? "released" : driver.Is_Lost() ? "lost" : "usable";
}

}  // namespace

bool Write_Demo_Png(const DirectX_8::Driver &driver, const std::string &path) {
  Bitmap picture;
  return driver.Read_Back_Buffer(picture) && Png_File::Save(picture, path);
}

void Demo_Options(Engine_options &options, const Demo_Arguments &arguments) {
  options.fullscreen.Set(0);
  options.default_screen_width.Set(arguments.width);
  options.default_screen_height.Set(arguments.height);
  options.clear_screen.Set(1);
  options.save_enumerations_to_file.Set(1);
}

bool Run_Demo_Frames(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
                     const Demo_Arguments &arguments, const uint32_t millisecondsPerFrame) {
  std::string state = Device_State(driver);
  for (uint32_t frame = 1; arguments.frames == 0 || frame <= arguments.frames; ++frame) {
    platform::Window_Message message;
    // The queue is emptied before each frame, so the facade has handled the waiting messages when
    // it renders. Close leaves at once, without drawing this frame.
    while (window.Poll_Message(message)) {
      if (message.code == platform::Window_Message_Code::Close) {
        return true;
      }
      facade.Handle_Window_Message(message);
    }
    if (frame == arguments.lossFrame) {
      driver.Device()->Simulate_Device_Loss(2);
    }
    facade.Render_Frame(frame * millisecondsPerFrame);
    const std::string now = Device_State(driver);
    if (now != state) {
      std::printf("frame %u: %s\n", frame, now == "usable" ? "restored" : now.c_str());
      state = now;
    }
  }
  return state == "usable";
}

