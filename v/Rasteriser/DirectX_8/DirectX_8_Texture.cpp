/*
 * Turns bitmaps into square managed textures in a format the device supports, and keeps their mip
 * levels in step with later uploads. Create settles the side, resamples the bitmap, picks a format
 * from a preference list and makes the texture; Create_Page makes an empty one-level texture
 * instead. Upload writes the top level first, then builds the lower ones either from halved copies
 * of the bitmap or by filtering each level into the next. The settings kept from creation and the
 * driver's current options together decide which of these paths runs.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>
#include <bit>
#include <span>

namespace DirectX_8 {

namespace {

using F = platform::Surface_Format;

// The order of each list is the preference: Walk takes the first entry that is allowed and
// supported. Compressed formats lead, and formats that fit the bitmap worse come later, so that a
// device with few formats still gets a texture.
constexpr F OPAQUE_32[] = {F::Dxt1,     F::R8G8B8,   F::X8R8G8B8, F::R5G6B5,   F::Dxt2,
                           F::Dxt3,     F::Dxt4,     F::Dxt5,     F::X1R5G5B5, F::X4R4G4B4,
                           F::A8R8G8B8, F::A1R5G5B5, F::A4R4G4B4, F::R3G3B2};
constexpr F OPAQUE_16[] = {F::Dxt1,     F::R5G6B5,   F::X1R5G5B5, F::X4R4G4B4, F::Dxt2,
                           F::Dxt3,     F::Dxt4,     F::Dxt5,     F::R8G8B8,   F::X8R8G8B8,
                           F::A1R5G5B5, F::A4R4G4B4, F::A8R8G8B8, F::R3G3B2};
// Formats without an alpha channel stand at the end, where they are taken only if the device has
// nothing better; the picture then loses its alpha.
constexpr F ALPHA_32[] = {F::Dxt2,     F::Dxt3,   F::Dxt4,   F::Dxt5,     F::A8R8G8B8,
                          F::A4R4G4B4, F::A1R5G5B5, F::A8R3G3B2, F::Dxt1,   F::R8G8B8,
                          F::R5G6B5,   F::X8R8G8B8, F::X1R5G5B5, F::X4R4G4B4, F::R3G3B2};
constexpr F ALPHA_16[] = {F::Dxt2,     F::Dxt3,     F::Dxt4,     F::Dxt5,     F::A4R4G4B4,
                          F::A1R5G5B5, F::A8R8G8B8, F::A8R3G3B2, F::Dxt1,     F::R5G6B5,
                          F::R8G8B8,   F::X4R4G4B4, F::X1R5G5B5, F::X8R8G8B8, F::R3G3B2};
// There is no opaque fallback here: a grey bitmap carries nothing but alpha, so a device without
// any of these formats gets no texture.
constexpr F ALPHA_ONLY[] = {F::A8, F::A4R4G4B4, F::A8R8G8B8, F::A8R3G3B2, F::A1R5G5B5};

// Limited chains stop once a level is this small.
constexpr uint32_t LIMITED_CHAIN_SIDE = 4;

bool Compression_Allowed(const int32_t formatClass, const Engine_options &options) {
  switch (formatClass) {
    case FORMAT_CLASS_COMPRESSED_ONLY:
      return true;
    case FORMAT_CLASS_UNCOMPRESSED:
    case FORMAT_CLASS_KEEP_32_BIT:
      return false;
    default:
      return options.enable_texture_compression.Get() == 1;
  }
}

// For the compressed-only class uncompressed entries are passed over; for the others they are
// always candidates, and compressed ones join them only when compression is allowed.
F Walk(const Driver &driver, const std::span<const F> list, const int32_t formatClass) {
  const bool compression = Compression_Allowed(formatClass, driver.Options());
  for (const F format : list) {
    const bool compressed = platform::Is_Compressed(format);
    const bool candidate = formatClass == FORMAT_CLASS_COMPRESSED_ONLY ? compressed : !compressed || compression;
    if (candidate && driver.Supports_Texture_Format(format)) {
      return format;
    }
  }
  return F::Unknown;
}

// The second walk matters for the compressed-only class, which thereby falls back to uncompressed
// formats instead of failing. For the other classes the first walk has already tried each
// uncompressed entry.
F Walk_Twice(const Driver &driver, const std::span<const F> list, const int32_t formatClass) {
  const F first = Walk(driver, list, formatClass);
  return first != F::Unknown ? first : Walk(driver, list, FORMAT_CLASS_UNCOMPRESSED);
}

// Palettised bitmaps go to the device as 5-6-5 colour.
Bitmap Prepared_Copy(const Bitmap &bitmap) {
  if (bitmap.Get_Format().type != Pixel_format::PALETTISED) {
    return bitmap;
  }
  Bitmap converted;
  bitmap.Convert_To_565(converted);
  return converted;
}

uint32_t Level_Count_For(const Texture::Settings &settings, const uint32_t side, const Engine_options &options) {
  if (settings.mipmaps == 0 || options.enable_mipmaps.Get() != 1) {
    return 1;
  }
  if (settings.mipKind != MIP_KIND_LIMITED) {
    // Direct3D takes a level count of 0 as a request for the full chain down to 1 x 1.
    return 0;
  }
  uint32_t count = 0;
  // A side of 64 counts 64, 32, 16 and 8, which makes four levels with 8 x 8 as the smallest.
  for (uint32_t width = side; width > LIMITED_CHAIN_SIDE; width /= 2) {
    ++count;
  }
  return count;
}

// The bytes and the device's name for the layout they are in.
struct Source_pixels {
  // This is a view and owns nothing: the bitmap it was taken from must stay alive until the load
  // is done.
  std::span<const uint8_t> bytes;
  F format = F::Unknown;
  uint32_t pitch = 0;
};

// Grey bitmaps have one byte per pixel and all others are read as four, whatever their
// bits_per_pixel says. A row of 64 pixels is therefore 64 or 256 bytes long. RGB is named X8R8G8B8
// so that its fourth byte is not taken for alpha.
Source_pixels Source_Of(const Bitmap &swapped) {
  const Pixel_format &format = swapped.Get_Format();
  if (format.type == Pixel_format::GREY) {
    return {swapped.Get_Pixels(), F::A8, swapped.Get_Width()};
  }
  return {swapped.Get_Pixels(), format.type == Pixel_format::RGB ? F::X8R8G8B8 : F::A8R8G8B8,
          4 * swapped.Get_Width()};
}

// Four-byte pixels are stored alpha first; the device reads 32-bit words.
Bitmap Device_Order(const Bitmap &bitmap) {
  Bitmap copy = bitmap;
  if (copy.Get_Format().type != Pixel_format::GREY) {
    copy.Swap_Byte_Order();
  }
  return copy;
}

// A narrow rectangle must not vanish on the way down. Columns 4 to 5 would halve to 2 to 2, which
// is empty; the width test makes it 2 to 3. From a width of 3 on, plain halving always leaves at
// least one pixel.
platform::Pixel_Rect Halved(const platform::Pixel_Rect &r) {
  platform::Pixel_Rect out;
  out.left = r.left / 2;
  out.top = r.top / 2;
  out.right = r.Width() < 3 ? r.left / 2 + 1 : r.right / 2;
  out.bottom = r.Height() < 3 ? r.top / 2 + 1 : r.bottom / 2;
  return out;
}

}  // namespace

// A bitmap of 100 x 60 gets a side of 128 and must be resampled, which stretches it to a square.
// The larger dimension is rounded up, and the 1 keeps an empty bitmap from giving a side of 0. The
// maximum is applied after the minimum and so wins if they conflict; a maximum of 0 means no
// limit.
uint32_t Texture_Side(const Rasteriser_driver &driver, const uint32_t width, const uint32_t height,
                      const int32_t sizeClass, bool &resize) {
  resize = false;
  uint32_t side = width;
  if (width != height || !std::has_single_bit(width)) {
    side = std::bit_ceil(std::max({width, height, 1u}));
    resize = true;
  }
  const uint32_t minimum = driver.min_texture_size(static_cast<uint32_t>(sizeClass));
  const uint32_t maximum = driver.max_texture_size(static_cast<uint32_t>(sizeClass));
  if (side < minimum) {
    side = minimum;
    resize = true;
  }
  if (maximum != 0 && side > maximum) {
    side = maximum;
    resize = true;
  }
  return side;
}

F Choose_Texture_Format(const Driver &driver, const Bitmap &bitmap, const int32_t formatClass) {
  const Pixel_format &format = bitmap.Get_Format();
  const bool upTo16 = format.bits_per_pixel <= 16;
  if (format.type == Pixel_format::GREY) {
    return Walk_Twice(driver, ALPHA_ONLY, formatClass);
  }
  if (format.type == Pixel_format::RGB && upTo16) {
    return Walk_Twice(driver, OPAQUE_16, formatClass);
  }
  if (format.type != Pixel_format::RGB && upTo16) {
    return Walk_Twice(driver, ALPHA_16, formatClass);
  }
  const bool opaque = format.type == Pixel_format::RGB;
  const F chosen = Walk_Twice(driver, opaque ? std::span<const F>(OPAQUE_32) : ALPHA_32, formatClass);
  // The 16-bit option replaces only an uncompressed choice. With compression off, an opaque bitmap
  // that first got X8R8G8B8 is looked up again in the 16-bit list and gets R5G6B5 if the device
  // has it. The keep-32-bit class is exempt.
  if (formatClass != FORMAT_CLASS_KEEP_32_BIT && chosen != F::Unknown && !platform::Is_Compressed(chosen) &&
      driver.Options().convert_32_bit_textures_to_16_bit.Get() == 1) {
    return Walk_Twice(driver, opaque ? std::span<const F>(OPAQUE_16) : ALPHA_16, formatClass);
  }
  return chosen;
}

Texture::Texture(Driver &driver_, const Settings &settings_, std::unique_ptr<platform::Render_Texture> texture_)
    : driver(driver_), settings(settings_), texture(std::move(texture_)) {}

// The format is chosen from the prepared bitmap, after resizing and the palette conversion,
// because that is what gets uploaded. With upload false the texture's contents are left for the
// caller to fill.
std::unique_ptr<Texture> Texture::Create(Driver &driver, const Bitmap &bitmap, const Settings &settings,
                                         const bool upload) {
  if (bitmap.Is_Empty() || driver.Device() == nullptr) {
    return nullptr;
  }
  bool resize = false;
  const uint32_t side = Texture_Side(driver, bitmap.Get_Width(), bitmap.Get_Height(), settings.sizeClass, resize);
  Bitmap sized = bitmap;
  if (resize) {
    sized.Resize(side, side);
  }
  const Bitmap prepared = Prepared_Copy(sized);
  const F format = Choose_Texture_Format(driver, prepared, settings.formatClass);
  if (format == F::Unknown) {
    return nullptr;
  }
  std::unique_ptr<platform::Render_Texture> made;
  if (driver.Device()->Create_Texture(side, side, Level_Count_For(settings, side, driver.Options()), 0, format,
                                      platform::Memory_Pool::Managed, made) != platform::Render_Result::Ok ||
      made == nullptr) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<Texture> created(new Texture(driver, settings, std::move(made)));
  if (upload) {
    created->Upload(prepared, 0, 0, nullptr);
  }
  return created;
}

// The side is used as given, so the caller must already have fitted it to the driver's limits.
// Mipmaps are 0 in the stored settings, which makes Upload stop after the top level.
std::unique_ptr<Texture> Texture::Create_Page(Driver &driver, const uint32_t side, const Bitmap &layout,
                                              const int32_t formatClass) {
  const F format = Choose_Texture_Format(driver, layout, formatClass);
  std::unique_ptr<platform::Render_Texture> made;
  if (format == F::Unknown || driver.Device() == nullptr ||
      driver.Device()->Create_Texture(side, side, 1, 0, format, platform::Memory_Pool::Managed, made) !=
          platform::Render_Result::Ok ||
      made == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<Texture>(new Texture(driver, Settings{0, 0, formatClass, 1}, std::move(made)));
}

// The option is read at each upload, not remembered from creation. Switched off later, it leaves
// existing lower levels as they were; switched on later, it adds none, since the loaders go by the
// texture's own level count.
bool Texture::Wants_Mip_Levels() const {
  return settings.mipmaps != 0 && driver.Options().enable_mipmaps.Get() == 1;
}

void Texture::Upload(const Bitmap &bitmap, const uint32_t left, const uint32_t top,
                     const platform::Pixel_Rect *const source) {
  if (texture == nullptr || bitmap.Is_Empty()) {
    return;
  }
  // 2D drawing held back samples the pixels as they were when it was asked for.
  driver.Flush_Screen_Batch();
  Bitmap prepared = Prepared_Copy(bitmap);
  // The border goes on before the top level is loaded, so that level has it as well as the halved
  // ones.
  if (settings.mipKind == MIP_KIND_BORDERED) {
    prepared.Fill_Border(Colour::Black);
  }
  const platform::Pixel_Rect whole = {0, 0, prepared.Get_Width(), prepared.Get_Height()};
  const platform::Pixel_Rect from = source != nullptr ? *source : whole;
  // The place takes its size from the source rectangle, so the top level is copied without
  // scaling.
  const platform::Pixel_Rect place = {left, top, left + from.Width(), top + from.Height()};
  Load_Top_Level(prepared, from, place);
  if (!Wants_Mip_Levels()) {
    return;
  }
  if (settings.mipKind == MIP_KIND_NORMAL_MAP || settings.mipKind == MIP_KIND_BORDERED) {
    Load_Halved_Levels(std::move(prepared), place);
  } else {
    Load_Box_Filtered_Levels(place);
  }
}

void Texture::Load_Top_Level(const Bitmap &prepared, const platform::Pixel_Rect &source,
                             const platform::Pixel_Rect &place) {
  const Bitmap swapped = Device_Order(prepared);
  const Source_pixels pixels = Source_Of(swapped);
  texture->Load_From_Memory(0, place, pixels.bytes, pixels.format, pixels.pitch, source,
                            platform::Load_Filter::None);
}

// Each round shrinks the same bitmap once more, so errors do not depend on the device's format.
// The level and the place are halved together and must stay in step with the level number i.
void Texture::Load_Halved_Levels(Bitmap level, platform::Pixel_Rect place) {
  for (uint32_t i = 1; i < texture->Level_Count(); ++i) {
    // Both halvings work on square bitmaps only.
    if (level.Get_Width() != level.Get_Height() || level.Get_Width() < 2) {
      return;
    }
    if (settings.mipKind == MIP_KIND_NORMAL_MAP) {
      level.Downsample_Normal_Map();
    } else {
      level.Halve();
      // The border is painted again at full strength, because halving also shrinks the one from
      // the level above.
      level.Fill_Border(Colour::Black);
    }
    place = {place.left >> 1, place.top >> 1, place.right >> 1, place.bottom >> 1};
    const Bitmap swapped = Device_Order(level);
    const Source_pixels pixels = Source_Of(swapped);
    const platform::Pixel_Rect whole = {0, 0, level.Get_Width(), level.Get_Height()};
    texture->Load_From_Memory(i, place, pixels.bytes, pixels.format, pixels.pitch, whole,
                              platform::Load_Filter::Point);
  }
}

// Each level is read from the one just written, so the order from large to small matters. The
// source is the destination doubled, not the place itself, which keeps the filter at exactly two
// to one: a place from 3 to 6 gives a destination from 1 to 3 and a source from 2 to 6.
void Texture::Load_Box_Filtered_Levels(platform::Pixel_Rect place) {
  for (uint32_t i = 1; i < texture->Level_Count(); ++i) {
    const platform::Pixel_Rect destination = Halved(place);
    const platform::Pixel_Rect source = {destination.left * 2, destination.top * 2, destination.right * 2,
                                         destination.bottom * 2};
    texture->Load_From_Level(i, destination, i - 1, source, platform::Load_Filter::Box);
    place = destination;
  }
}

}  // namespace DirectX_8
