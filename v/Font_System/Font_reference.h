#pragma once

#include "v/Font_System/Base_font.h"

#include <cstdint>
#include <memory>

// What the font manager hands out for a loaded font; callers keep it for the
// life of the display.
struct Font_reference {
  int32_t reference_count = 1;
  std::unique_ptr<Base_font> font;
};
