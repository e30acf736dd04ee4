#pragma once

#include <cstdint>

// What the landscape build and the terrain textures report while a map
// loads: the fifth (landscape data) and sixth (terrain textures) passes.
class Engine_Load_Progress_Callback {
 public:
  virtual ~Engine_Load_Progress_Callback() = default;
  virtual void Begin_Landscape_Pass(uint32_t count) = 0;
  virtual void End_Pass() = 0;
  virtual void Step_Landscape_Pass() = 0;
  virtual void Begin_Texture_Pass(uint32_t count) = 0;
  virtual void Step_Texture_Pass() = 0;
};
