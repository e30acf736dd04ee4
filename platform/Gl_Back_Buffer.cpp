/*
 * Keeps an offscreen framebuffer that is drawn into, read back and copied to the window. Create
 * builds it, with a second single-sampled framebuffer when samples are asked for; reading and
 * showing first resolve the samples into that one. Create, Show and Bind_For_Drawing end with the
 * drawing framebuffer bound, while after Bind_For_Reading the caller must bind for drawing again.
 * The window's context has to be current for the calls that reach OpenGL.
 */
#include "platform/Gl_Back_Buffer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

namespace platform {

namespace {

// Gives 0 for a format that is no depth format, which Create refuses. Formats without an exact
// match get a near one: D32 has 24 bits here, and D15S1 gets 24 bits of depth with 8 of stencil.
GLenum Depth_Storage(const Surface_Format format) {
  switch (format) {
    case Surface_Format::D16:
    case Surface_Format::D16_Lockable: return GL_DEPTH_COMPONENT16;
    case Surface_Format::D24X8:
    case Surface_Format::D32: return GL_DEPTH_COMPONENT24;
    case Surface_Format::D24S8:
    case Surface_Format::D24X4S4:
    case Surface_Format::D15S1: return GL_DEPTH24_STENCIL8;
    default: return 0;
  }
}

GLuint Make_Renderbuffer(const GLenum storage, const uint32_t width, const uint32_t height,
                         const uint32_t samples) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), storage,
                                   static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  return name;
}

}  // namespace

Gl_Back_Buffer::~Gl_Back_Buffer() { Release(); }

bool Gl_Back_Buffer::Create(const uint32_t w, const uint32_t h, const uint32_t samples,
                            const Surface_Format depthFormat) {
  Release();
  const GLenum depthStorage = Depth_Storage(depthFormat);
  if (w == 0 || h == 0 || (depthFormat != Surface_Format::Unknown && depthStorage == 0)) {
    return false;
  }
  // OpenGL keeps errors until they are read. Old ones are drained here, so that the check at the
  // end tells only of this creation.
  while (glGetError() != GL_NO_ERROR) {
  }
  width = w;
  height = h;
  const uint32_t drawSamples = samples > 1 ? samples : 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  colour = Make_Renderbuffer(GL_RGBA8, w, h, drawSamples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  if (depthStorage != 0) {
    depth = Make_Renderbuffer(depthStorage, w, h, drawSamples);
    // A packed depth and stencil buffer goes to the combined attachment point; attached as depth
    // alone, it would leave the framebuffer without stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              depthStorage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                  : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && drawSamples > 0) {
    // glReadPixels cannot read a multisampled framebuffer, and a blit from one cannot scale, so
    // both work from this single-sampled copy.
    glGenFramebuffers(1, &resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    resolveColour = Make_Renderbuffer(GL_RGBA8, w, h, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolveColour);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete || glGetError() != GL_NO_ERROR) {
    Release();
    return false;
  }
  Bind_For_Drawing();
  return true;
}

// The framebuffer's name marks whether anything exists. A second call, or the destructor after a
// Release, makes no OpenGL call and so needs no context. Names still 0 are ignored by the delete
// calls.
void Gl_Back_Buffer::Release() {
  if (framebuffer == 0) {
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLuint framebuffers[2] = {framebuffer, resolveFramebuffer};
  const GLuint renderbuffers[3] = {colour, depth, resolveColour};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  framebuffer = colour = depth = resolveFramebuffer = resolveColour = 0;
  width = height = 0;
}

void Gl_Back_Buffer::Bind_For_Drawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Gl_Back_Buffer::Bind_For_Reading() const {
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // The scissor test also cuts blits, so a small viewport would leave part of the resolved copy
  // stale.
  glDisable(GL_SCISSOR_TEST);
  if (resolveFramebuffer != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, 0,
                      static_cast<GLint>(width), static_cast<GLint>(height), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Drawing goes back to the multisampled buffer, while reads now come from the resolved one.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  if (scissor == GL_TRUE) {
    glEnable(GL_SCISSOR_TEST);
  }
}

void Gl_Back_Buffer::Show(const Pixel_Box &shown, const int32_t windowWidth, const int32_t windowHeight) const {
  Bind_For_Reading();
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool covered = shown.x <= 0 && shown.y <= 0 && shown.x + shown.width >= windowWidth &&
                       shown.y + shown.height >= windowHeight;
  if (!covered) {
    // The bars beside the frame: what the window's buffer held before is
    // undefined after each swap.
    GLfloat clearColour[4];
    // The clear colour is context state, so it is put back after the bars are painted.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  }
  const bool sameSize = shown.width == static_cast<int32_t>(width) && shown.height == static_cast<int32_t>(height);
  // The window's rows count from its bottom.
  const GLint bottom = windowHeight - shown.y - shown.height;
  // A box at y = 100, 700 high, in a window 1000 high has its bottom at row 200. Both buffers
  // count rows upwards, so the picture is not flipped. At equal size the pixels are copied
  // exactly; otherwise they are blended.
  glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), shown.x, bottom,
                    shown.x + shown.width, bottom + shown.height, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  if (scissor == GL_TRUE) {
    glEnable(GL_SCISSOR_TEST);
  }
  Bind_For_Drawing();
}

}  // namespace platform
