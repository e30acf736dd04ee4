#pragma once

#include <cstdint>

namespace platform {

class Window;

// Shows one RGBA picture (rows top first) stretched over the window's whole
// drawing area and presents it. The drawing state the game's device keeps
// is left as it was.
void Show_Video_Frame(Window &window, int32_t width, int32_t height, const uint8_t *rgba);

}  // namespace platform
