/*
 * Works out mip level sizes and checks the arguments of texture loads without touching a pixel.
 * Both checks put the destination rectangle through one bounds helper; the memory check then
 * measures the source bytes, while the level check reuses the helper for its source. They only
 * answer Ok or Invalid_Call, so a derived class must call one before it writes.
 */
#include "platform/Render_Texture.h"

namespace platform {

uint32_t Render_Texture::Level_Width(const uint32_t level) const {
  // Shifting a 32-bit value by 32 or more is undefined, hence the guard. A width of 20 gives 5 at
  // level 2; at level 5 it shifts to 0 and becomes 1.
  const uint32_t w = level < 32 ? Width() >> level : 0;
  return w == 0 ? 1 : w;
}

uint32_t Render_Texture::Level_Height(const uint32_t level) const {
  const uint32_t h = level < 32 ? Height() >> level : 0;
  return h == 0 ? 1 : h;
}

}  // namespace platform

namespace platform {

namespace {

bool Fits_Level(const Render_Texture &texture, const uint32_t level, const Pixel_Rect &rect) {
  // An inverted rectangle has size 0 and fails here, so testing right and bottom covers left and
  // top too.
  return level < texture.Level_Count() && rect.Width() > 0 && rect.Height() > 0 &&
         rect.right <= texture.Level_Width(level) && rect.bottom <= texture.Level_Height(level);
}

uint32_t Source_Bytes_Per_Pixel(const Surface_Format format) {
  switch (format) {
    case Surface_Format::A8: return 1;
    case Surface_Format::X8R8G8B8:
    case Surface_Format::A8R8G8B8: return 4;
    default: return 0;
  }
}

}  // namespace

Render_Result Render_Texture::Check_Memory_Load(const uint32_t level,
                                                const Pixel_Rect &destination,
                                                const std::span<const uint8_t> source,
                                                const Surface_Format sourceFormat,
                                                const uint32_t sourcePitch,
                                                const Pixel_Rect &sourceRect) const {
  const uint32_t pixelBytes = Source_Bytes_Per_Pixel(sourceFormat);
  // The height test also keeps bottom - 1 below from wrapping.
  if (!Fits_Level(*this, level, destination) || pixelBytes == 0 || sourceRect.Width() == 0 ||
      sourceRect.Height() == 0 || uint64_t{sourceRect.right} * pixelBytes > sourcePitch) {
    return Render_Result::Invalid_Call;
  }
  // The last row needs only its own pixels, not a whole pitch.
  const uint64_t end = uint64_t{sourceRect.bottom - 1} * sourcePitch +
                       uint64_t{sourceRect.right} * pixelBytes;
  // Four-byte pixels with right 10, bottom 4 and pitch 64 need 3 * 64 + 40 = 232 bytes.
  return end <= source.size() ? Render_Result::Ok : Render_Result::Invalid_Call;
}

Render_Result Render_Texture::Check_Level_Load(const uint32_t level,
                                               const Pixel_Rect &destination,
                                               const uint32_t sourceLevel,
                                               const Pixel_Rect &sourceRect) const {
  return Fits_Level(*this, level, destination) && Fits_Level(*this, sourceLevel, sourceRect) &&
                 level != sourceLevel
             ? Render_Result::Ok
             : Render_Result::Invalid_Call;
}

}  // namespace platform
