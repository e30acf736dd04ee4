/*
 * Keeps every mip level as RGBA bytes in memory and mirrors it into an OpenGL 2D texture. Create
 * allocates the storage of all levels, so a load only ever replaces pixels of a level that exists.
 * Both load methods check their arguments, gather the source rectangle into tightly packed RGBA
 * and end in Store, which resamples, updates the memory copy and uploads from that copy. The
 * OpenGL calls act on the current context, and Create, Store and Bind leave this texture bound to
 * the active unit.
 */
#include "platform/Gl_Texture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>

namespace platform {

namespace {

// Halves the longer side, rounding down, until it reaches 1, and counts the steps. A 256 x 64
// texture has 9 levels, from 256 down to 1; a 640 x 480 one has 10.
uint32_t Full_Chain_Levels(const uint32_t width, const uint32_t height) {
  uint32_t count = 1;
  for (uint32_t side = std::max(width, height); side > 1; side >>= 1) {
    ++count;
  }
  return count;
}

// A source rectangle of A8, X8R8G8B8 or A8R8G8B8 pixels as RGBA bytes.
// A8 alone gives white of that alpha.
std::vector<uint8_t> Source_To_Rgba(const std::span<const uint8_t> source,
                                    const Surface_Format format, const uint32_t pitch,
                                    const Pixel_Rect &rect) {
  // The result has no padding between rows, whatever the source pitch. Widening to size_t before
  // multiplying keeps large sizes from wrapping at 32 bits.
  std::vector<uint8_t> rgba(size_t{rect.Width()} * rect.Height() * 4);
  uint8_t *out = rgba.data();
  for (uint32_t y = rect.top; y < rect.bottom; ++y) {
    // The rectangle's coordinates count from the start of source, so the pitch is applied to y
    // itself and not to the row within the rectangle. Nothing here checks bounds; the rectangle
    // and pitch must already fit the source.
    const uint8_t *row = source.data() + size_t{y} * pitch;
    for (uint32_t x = rect.left; x < rect.right; ++x, out += 4) {
      if (format == Surface_Format::A8) {
        out[0] = out[1] = out[2] = 255;
        out[3] = row[x];
        continue;
      }
      const uint8_t *pixel = row + size_t{x} * 4;  // B, G, R, A in memory
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
      // The fourth byte of X8R8G8B8 carries no alpha, so it is replaced by opaque rather than
      // copied.
      out[3] = format == Surface_Format::A8R8G8B8 ? pixel[3] : 255;
    }
  }
  return rgba;
}

// Resamples RGBA pixels: nearest for None and Point, else the average of
// each destination pixel's footprint.
std::vector<uint8_t> Resample(const std::vector<uint8_t> &rgba, const uint32_t sw,
                              const uint32_t sh, const uint32_t dw, const uint32_t dh,
                              const Load_Filter filter) {
  if (sw == dw && sh == dh) {
    return rgba;
  }
  std::vector<uint8_t> out(size_t{dw} * dh * 4);
  const bool nearest = filter == Load_Filter::None || filter == Load_Filter::Point;
  for (uint32_t y = 0; y < dh; ++y) {
    // Destination row y covers source rows y0 up to but not including y1. Shrinking 5 rows to 2
    // gives 0..2 and 2..5, so no source row is skipped or counted twice. When enlarging, y1 would
    // often equal y0; the max keeps one row in the footprint, which means enlarging repeats pixels
    // and never blends them. The product is taken in 64 bits so it cannot wrap.
    const uint32_t y0 = static_cast<uint32_t>(uint64_t{y} * sh / dh);
    const uint32_t y1 = std::max(y0 + 1, static_cast<uint32_t>(uint64_t{y + 1} * sh / dh));
    for (uint32_t x = 0; x < dw; ++x) {
      const uint32_t x0 = static_cast<uint32_t>(uint64_t{x} * sw / dw);
      const uint32_t x1 = std::max(x0 + 1, static_cast<uint32_t>(uint64_t{x + 1} * sw / dw));
      uint8_t *const target = out.data() + (size_t{y} * dw + x) * 4;
      if (nearest) {
        std::copy_n(rgba.data() + (size_t{y0} * sw + x0) * 4, 4, target);
        continue;
      }
      for (size_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (uint32_t sy = y0; sy < y1; ++sy) {
          for (uint32_t sx = x0; sx < x1; ++sx) {
            sum += rgba[(size_t{sy} * sw + sx) * 4 + c];
          }
        }
        const uint32_t count = (y1 - y0) * (x1 - x0);
        // Adding half the count rounds to nearest instead of down: 255, 255, 0 and 0 sum to 510,
        // and (510 + 2) / 4 gives 128. Each channel is averaged alone, so colour is not weighted
        // by alpha.
        target[c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

// OpenGL holds the minifying and mip filters in one value, so the two settings are combined here.
// A minFilter at or above Linear counts as linear, and a mip filter outside the listed cases
// samples the base level only.
GLint Gl_Min_Filter(const uint32_t minFilter, const uint32_t mipFilter) {
  const bool linear = minFilter >= static_cast<uint32_t>(Texture_Filter::Linear);
  switch (static_cast<Texture_Filter>(mipFilter)) {
    case Texture_Filter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Texture_Filter::Linear:
    case Texture_Filter::Anisotropic:
      return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default: return linear ? GL_LINEAR : GL_NEAREST;
  }
}

// An address mode other than Clamp or Mirror repeats.
GLint Gl_Wrap(const uint32_t address) {
  switch (static_cast<Texture_Address>(address)) {
    case Texture_Address::Clamp: return GL_CLAMP_TO_EDGE;
    case Texture_Address::Mirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

}  // namespace

// Chooses only how the library stores the texture; uploads are RGBA bytes for every format and the
// library converts them.
int32_t Gl_Texture::Internal_Format(const Surface_Format format, const bool compression) {
  switch (format) {
    case Surface_Format::R8G8B8:
    case Surface_Format::X8R8G8B8: return GL_RGB8;
    case Surface_Format::A8R8G8B8: return GL_RGBA8;
    case Surface_Format::R5G6B5:
    case Surface_Format::X1R5G5B5: return GL_RGB5;
    case Surface_Format::A1R5G5B5: return GL_RGB5_A1;
    case Surface_Format::A4R4G4B4: return GL_RGBA4;
    case Surface_Format::X4R4G4B4: return GL_RGB4;
    case Surface_Format::R3G3B2: return GL_R3_G3_B2;
    case Surface_Format::A8: return GL_ALPHA8;
    case Surface_Format::Dxt1: return compression ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : 0;
    // The premultiplied variants are stored as their plain counterparts.
    case Surface_Format::Dxt2:
    case Surface_Format::Dxt3: return compression ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT : 0;
    case Surface_Format::Dxt4:
    case Surface_Format::Dxt5: return compression ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : 0;
    default: return 0;
  }
}

std::unique_ptr<Gl_Texture> Gl_Texture::Create(const uint32_t width, const uint32_t height,
                                               const uint32_t levels, const Surface_Format format,
                                               const bool compression, Render_Result &result) {
  // Set to a refusal first, so the early return below already carries its reason.
  result = Render_Result::Invalid_Call;
  const GLint internal = Internal_Format(format, compression);
  if (internal == 0 || width == 0 || height == 0) {
    return nullptr;
  }
  const uint32_t fullChain = Full_Chain_Levels(width, height);
  // Asking for more levels than exist is cut to the full chain, not refused: 20 levels for 256 x
  // 256 become 9.
  const uint32_t levelCount = levels == 0 || levels > fullChain ? fullChain : levels;
  // Clears errors left by earlier calls, so that the check after the uploads reports only what
  // happened here.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  // The object owns the texture name before anything is uploaded, so the failure return below also
  // deletes it.
  std::unique_ptr<Gl_Texture> texture(
      new Gl_Texture(name, width, height, levelCount, format, internal));
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (uint32_t level = 0; level < levelCount; ++level) {
    // Sends the opaque black set by the constructor. Each level must be defined here because Store
    // later uses glTexSubImage2D, which cannot create one.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internal,
                 static_cast<GLsizei>(texture->Level_Width(level)),
                 static_cast<GLsizei>(texture->Level_Height(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->levels[level].data());
  }
  // OpenGL otherwise expects levels down to 1 x 1, and a shorter chain would count as incomplete
  // under a mip filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount - 1));
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    result = error == GL_OUT_OF_MEMORY ? Render_Result::Out_Of_Video_Memory
                                       : Render_Result::Invalid_Call;
    return nullptr;
  }
  result = Render_Result::Ok;
  return texture;
}

// Fills only the memory copy; Create sends it to the library.
Gl_Texture::Gl_Texture(const uint32_t name, const uint32_t width, const uint32_t height,
                       const uint32_t levelCount, const Surface_Format format,
                       const int32_t internalFormat)
    : name(name), width(width), height(height), format(format), internalFormat(internalFormat),
      levels(levelCount) {
  // Opaque black until loaded.
  for (uint32_t level = 0; level < levelCount; ++level) {
    levels[level].assign(size_t{Level_Width(level)} * Level_Height(level) * 4, 0);
    for (size_t i = 3; i < levels[level].size(); i += 4) {
      levels[level][i] = 255;
    }
  }
}

// The context that made the name must be current here.
Gl_Texture::~Gl_Texture() {
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

Render_Result Gl_Texture::Load_From_Memory(const uint32_t level, const Pixel_Rect &destination,
                                           const std::span<const uint8_t> source,
                                           const Surface_Format sourceFormat,
                                           const uint32_t sourcePitch,
                                           const Pixel_Rect &sourceRect,
                                           const Load_Filter filter) {
  const Render_Result result =
      Check_Memory_Load(level, destination, source, sourceFormat, sourcePitch, sourceRect);
  if (result != Render_Result::Ok) {
    return result;
  }
  // Reached only after the checks pass, so a refused load changes neither the memory copy nor the
  // library's texture.
  Store(level, destination, Source_To_Rgba(source, sourceFormat, sourcePitch, sourceRect),
        sourceRect.Width(), sourceRect.Height(), filter);
  return Render_Result::Ok;
}

Render_Result Gl_Texture::Load_From_Level(const uint32_t level, const Pixel_Rect &destination,
                                          const uint32_t sourceLevel,
                                          const Pixel_Rect &sourceRect, const Load_Filter filter) {
  const Render_Result result = Check_Level_Load(level, destination, sourceLevel, sourceRect);
  if (result != Render_Result::Ok) {
    return result;
  }
  const uint32_t sourceWidth = Level_Width(sourceLevel);
  // The rectangle is copied out before Store writes, so the source pixels stay intact even if both
  // levels are the same. It also gives Store the tightly packed rows it expects.
  std::vector<uint8_t> rgba(size_t{sourceRect.Width()} * sourceRect.Height() * 4);
  for (uint32_t y = 0; y < sourceRect.Height(); ++y) {
    const uint8_t *const row =
        levels[sourceLevel].data() + (size_t{sourceRect.top + y} * sourceWidth + sourceRect.left) * 4;
    std::copy_n(row, size_t{sourceRect.Width()} * 4, rgba.data() + size_t{y} * sourceRect.Width() * 4);
  }
  Store(level, destination, rgba, sourceRect.Width(), sourceRect.Height(), filter);
  return Render_Result::Ok;
}

void Gl_Texture::Store(const uint32_t level, const Pixel_Rect &destination,
                       const std::vector<uint8_t> &rgba, const uint32_t sourceWidth,
                       const uint32_t sourceHeight, const Load_Filter filter) {
  const uint32_t w = destination.Width();
  const uint32_t h = destination.Height();
  const std::vector<uint8_t> pixels = Resample(rgba, sourceWidth, sourceHeight, w, h, filter);
  const uint32_t levelWidth = Level_Width(level);
  std::vector<uint8_t> &target = levels[level];
  for (uint32_t y = 0; y < h; ++y) {
    // Goes into the memory copy before any upload, since the upload reads from there. The
    // destination must lie inside the level; this copy does not check it.
    std::copy_n(pixels.data() + size_t{y} * w * 4, size_t{w} * 4,
                target.data() + (size_t{destination.top + y} * levelWidth + destination.left) * 4);
  }
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (Is_Compressed(format)) {
    // Compressed levels are sent whole; the library compresses them.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat,
                 static_cast<GLsizei>(levelWidth), static_cast<GLsizei>(Level_Height(level)), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, target.data());
    return;
  }
  // These settings let the library read the rectangle straight out of the full level. In a level
  // 64 wide, a rectangle at left 8, top 4 starts at byte (4 * 64 + 8) * 4 = 1056.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(levelWidth));
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, static_cast<GLint>(destination.left));
  glPixelStorei(GL_UNPACK_SKIP_ROWS, static_cast<GLint>(destination.top));
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(destination.left),
                  static_cast<GLint>(destination.top), static_cast<GLsizei>(w),
                  static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, target.data());
  // Unpack settings belong to the context, not the texture. Left set, they would make the
  // whole-level uploads in Create and in the compressed path read from the wrong place.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void Gl_Texture::Bind(const uint32_t minFilter, const uint32_t magFilter,
                      const uint32_t mipFilter, const uint32_t addressU,
                      const uint32_t addressV) const {
  glBindTexture(GL_TEXTURE_2D, name);
  // A texture of one level passes 0 in place of the stage's mip filter, as it has no smaller
  // levels to choose from.
  const std::array<int32_t, 4> wanted = {
      Gl_Min_Filter(minFilter, Level_Count() > 1 ? mipFilter : 0),
      magFilter >= static_cast<uint32_t>(Texture_Filter::Linear) ? GL_LINEAR : GL_NEAREST,
      Gl_Wrap(addressU), Gl_Wrap(addressV)};
  // Sampling is stored in the texture object, so it needs setting only when it changes. The
  // initial -1 values match no real setting, so the first Bind sets all four. This holds only
  // while nothing else alters these parameters on the same texture. One texture bound to two units
  // shares the sampling of the last Bind.
  if (wanted == sampling) {
    return;
  }
  sampling = wanted;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted[3]);
}

}  // namespace platform
