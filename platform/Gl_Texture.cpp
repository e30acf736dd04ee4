#include "platform/Gl_Texture.h"

#include <SDL_opengl.h>

namespace platform {

Gl_Texture::Gl_Texture(const uint32_t name, const uint32_t width, const uint32_t height,
                       const uint32_t levels, const Gl_Format format)
    : name(name), width(width), height(height), levels(levels), format(format) {}

Gl_Texture::~Gl_Texture() {
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

uint32_t Gl_Texture::Level_Width(const uint32_t level) const {
  const uint32_t w = level < 32 ? width >> level : 0;
  return w == 0 ? 1 : w;
}

uint32_t Gl_Texture::Level_Height(const uint32_t level) const {
  const uint32_t h = level < 32 ? height >> level : 0;
  return h == 0 ? 1 : h;
}

bool Gl_Texture::Upload(const uint32_t level, const uint32_t x, const uint32_t y,
                        const Gl_Image &image) {
  if (level >= levels || !image.Is_Consistent() || image.width == 0 || image.height == 0) {
    return false;
  }
  const uint64_t right = uint64_t{x} + image.width;
  const uint64_t bottom = uint64_t{y} + image.height;
  if (right > Level_Width(level) || bottom > Level_Height(level)) {
    return false;
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(x),
                  static_cast<GLint>(y), static_cast<GLsizei>(image.width),
                  static_cast<GLsizei>(image.height), GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return true;
}

}  // namespace platform
