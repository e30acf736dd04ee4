#pragma once

#include "v/Structures/Renderable.h"

#include <cstdint>

// The model of a clip: its animation runs up to the cap and holds there, so
// that the model stands still once the camera's path has ended.
class Clip_viewer_renderable : public Renderable {
 public:
  static constexpr uint32_t NO_CAP = 0xFFFFFFFFu;

  void render(Render_context &context) override;
  // Milliseconds of the clip's clock.
  void Set_Time_Cap(uint32_t cap) { timeCap = cap; }
  uint32_t Time_Cap() const { return timeCap; }

 private:
  uint32_t timeCap = NO_CAP;
};
