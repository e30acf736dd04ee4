/*
 * Draws one RGBA picture straight into the window's own buffer with fixed-function OpenGL and
 * swaps it to the screen. The shader program and framebuffer binding are saved by hand, the rest
 * on OpenGL's attribute and matrix stacks, and all are put back afterwards.
 */
#include "platform/Video_Frame_Blit.h"

#include "platform/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace platform {

namespace {

using Use_Program = void (*)(GLuint);
using Bind_Framebuffer = void (*)(GLenum, GLuint);

// The window's own buffer, not the one the game's device draws into.
constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;

// A bound shader would otherwise colour the picture's pixels.
Use_Program Program_Switch() {
  // Looked up once, on the first call, which needs a current context; on null the caller skips the
  // switch.
  static const Use_Program use = reinterpret_cast<Use_Program>(SDL_GL_GetProcAddress("glUseProgram"));
  return use;
}

Bind_Framebuffer Framebuffer_Switch() {
  static const Bind_Framebuffer bind =
      reinterpret_cast<Bind_Framebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  return bind;
}

}  // namespace

void Show_Video_Frame(Window &window, const int32_t width, const int32_t height, const uint8_t *const rgba) {
  if (!window.Is_Valid() || width <= 0 || height <= 0 || rgba == nullptr) {
    return;
  }
  // In full screen the picture keeps the frame's shape, with the game's
  // bars around it.
  const Pixel_Box shown = window.Placement().Shown();
  const int32_t screenHeight = window.Height();
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  const Use_Program use = Program_Switch();
  if (use != nullptr) {
    use(0);
  }
  GLint framebuffer = 0;
  const Bind_Framebuffer bind = Framebuffer_Switch();
  if (bind != nullptr) {
    glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    bind(DRAW_FRAMEBUFFER, 0);
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // OpenGL counts y from the bottom: a box at y 50, 400 high, in a 600-high window starts at 150.
  glViewport(shown.x, screenHeight - shown.y - shown.height, shown.width, shown.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Clearing ignores the viewport, so the bars turn black too; the scissor test had to go off
  // first.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Rows come top first: drawn from the top-left corner downwards.
  glRasterPos2f(-1.0f, 1.0f);
  // A 320x240 picture in a 640x480 box gets zooms 2 and -2; the minus sign makes rows run
  // downwards.
  glPixelZoom(static_cast<float>(shown.width) / static_cast<float>(width),
              -static_cast<float>(shown.height) / static_cast<float>(height));
  glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelZoom(1.0f, 1.0f);
  // The matrices are not part of the attribute stack and are popped separately; glPopAttrib then
  // restores the matrix mode.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
  window.Swap_Buffers();
  if (bind != nullptr) {
    bind(DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  }
  if (use != nullptr) {
    use(static_cast<GLuint>(program));
  }
}

}  // namespace platform
