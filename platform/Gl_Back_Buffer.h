#pragma once

#include "platform/Frame_Placement.h"
#include "platform/Render_Types.h"

#include <cstdint>

namespace platform {

// The device's back buffer: an offscreen colour and depth buffer of the
// presentation size on the window's context, multisampled when asked.
// Present scales it onto the part of the window the frame's placement
// gives, so a full-screen mode of any size shows on a window covering the
// display.
class Gl_Back_Buffer {
 public:
  Gl_Back_Buffer() = default;
  ~Gl_Back_Buffer();
  Gl_Back_Buffer(const Gl_Back_Buffer &) = delete;
  Gl_Back_Buffer &operator=(const Gl_Back_Buffer &) = delete;

  // Replaces any previous buffer; false, and no buffer, when the library
  // refuses the size, the samples or the depth format.
  bool Create(uint32_t width, uint32_t height, uint32_t samples, Surface_Format depthFormat);
  void Release();

  // Makes the buffer the target of drawing.
  void Bind_For_Drawing() const;
  // Makes the buffer, its samples resolved, the source of reading.
  void Bind_For_Reading() const;
  // Copies the buffer onto the window's own buffer, scaled to the box
  // (window pixels from its top left); the rest of the window turns black.
  void Show(const Pixel_Box &shown, int32_t windowWidth, int32_t windowHeight) const;

 private:
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t framebuffer = 0;  // drawn into; multisampled when samples > 1
  uint32_t colour = 0;
  uint32_t depth = 0;
  uint32_t resolveFramebuffer = 0;  // single-sampled copy, when multisampled
  uint32_t resolveColour = 0;
};

}  // namespace platform
