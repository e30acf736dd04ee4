#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Pixel_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The one image in memory of the engine: rows from top to bottom, each row
// left to right, without gaps. Four-byte pixels are stored alpha, red, green,
// blue; palettised bitmaps carry 256 palette entries of red, green, blue.
// Copies are deep. Pixel accessors trust the caller to stay inside the image;
// everything read from files is checked.
class Bitmap {
 public:
  static constexpr uint32_t PALETTE_BYTES = 768;
  // Neither side may exceed this, so a file can never make us allocate more
  // than 1 GiB of pixels.
  static constexpr uint32_t MAX_SIDE = 16384;

  Bitmap() = default;
  Bitmap(const Bitmap &other) = default;
  Bitmap &operator=(const Bitmap &other) = default;
  Bitmap(Bitmap &&other) noexcept;
  Bitmap &operator=(Bitmap &&other) noexcept;

  void Copy_From(const Bitmap &other) { *this = other; }
  // Frees pixels and palette; the bitmap becomes empty.
  void Release();
  // Keeps the present buffer when it already has this size and a matching
  // format; otherwise makes a new one, its contents undefined. palette (768
  // bytes, or empty for black) is taken for palettised formats. False, with
  // the bitmap empty, for an empty or unknown type or a side beyond MAX_SIDE.
  bool Allocate(uint32_t newWidth, uint32_t newHeight, const Pixel_format &newFormat,
                std::span<const uint8_t> newPalette = {});

  // Reads a ".pcx" or ".tga" file (extension compared without case) through
  // the game's file manager. False, with the bitmap empty, on any failure.
  bool Load(const std::wstring &name);
  // As Load, from bytes already in memory; name only picks the reader.
  bool Load_From_Bytes(std::span<const uint8_t> bytes, const std::wstring &name);

  // Seconds spent in Load so far, over every bitmap.
  static float Get_Load_Seconds();
  // The shutdown path calls this once to put the total on the developer trace.
  static void Report_Load_Time();

  bool Is_Empty() const { return format.type == Pixel_format::EMPTY; }
  uint32_t Get_Width() const { return width; }
  uint32_t Get_Height() const { return height; }
  const Pixel_format &Get_Format() const { return format; }
  // Lets a reader adjust the precision fields once the pixels are known.
  void Set_Format(const Pixel_format &newFormat) { format = newFormat; }
  std::span<uint8_t> Get_Pixels() { return pixels; }
  std::span<const uint8_t> Get_Pixels() const { return pixels; }
  // 768 bytes for palettised bitmaps, else empty.
  std::span<uint8_t> Get_Palette() { return palette; }
  std::span<const uint8_t> Get_Palette() const { return palette; }

  // Four-byte pixels as they are; palettised ones as their palette colour
  // with alpha 0; black for anything else.
  Colour Get_Pixel(uint32_t x, uint32_t y) const;
  // Stores into a four-byte pixel; other bitmaps are left alone.
  void Set_Pixel(uint32_t x, uint32_t y, Colour colour);
  // The stored byte of a one-byte-per-pixel bitmap, else 0.
  uint8_t Get_Byte(uint32_t x, uint32_t y) const;
  void Set_Byte(uint32_t x, uint32_t y, uint8_t value);
  // Every byte of the pixel buffer.
  void Fill(uint8_t value);
  // Bilinear interpolation in a one-byte-per-pixel bitmap, rounded. Points
  // beyond the last row or column are taken from the edge.
  uint8_t Sample_Bilinear(float x, float y) const;

  // Becomes the inclusive rectangle [x0, x1] x [y0, y1] of source, in its
  // format. False, with this bitmap unchanged, when the rectangle does not
  // lie inside source.
  bool Copy_Rect(const Bitmap &source, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
  // Area-weighted resampling in place; palettised bitmaps keep their palette
  // and map each mean colour back to its nearest entry.
  void Resize(uint32_t newWidth, uint32_t newHeight);
  // Reverses the bytes of every four-byte pixel: alpha-first bytes become
  // Colour words in memory, and back.
  void Swap_Byte_Order();
  // target gets one normal per height (byte / 256 x 10) from central
  // differences. With seams, the 64-pixel tile edges at 64, 128 and 192 are
  // not differenced across, so tiles cut there shade alike.
  void Normal_Map_From_Heights(Bitmap &target, bool seams) const;
  // target: every pixel as four bytes, marked for a 5-6-5 texture.
  void Convert_To_565(Bitmap &target) const;
  // Square normal map to half its side, each 2 x 2 block's normals averaged.
  void Downsample_Normal_Map();
  // Square four-byte bitmap to half its side, each byte the sum of quarters.
  void Halve();
  // One-byte bitmap: 255 becomes 0 (lit), everything else 64 (shaded).
  void Mask_To_Shade();
  // First and last row and column of a four-byte bitmap.
  void Fill_Border(Colour colour);

  // Byte masks: square grey bitmaps with 8 alpha bits, one byte per pixel,
  // from which the landscape builds its shadow maps. 255 is fully lit.
  static Bitmap Create_Mask(uint32_t size);
  // Makes this bitmap such a mask, contents not set.
  bool Create_Grey(uint32_t size);
  void Set_Mask_Bit(uint32_t x, uint32_t y, bool on);
  void Fill_Full() { Fill(255); }
  // Every byte whose byte in other (a mask of the same size) is not 255 goes
  // one down, wrapping from 0 to 255. Nothing happens for another size.
  void Mask_Darken(const Bitmap &other);
  // As Mask_Darken, one up; true when a byte so raised is still below 255.
  bool Mask_Lighten(const Bitmap &other);
  void Release_Mask() { Release(); }

 private:
  bool Is_Four_Byte() const;
  bool Is_One_Byte() const;
  size_t Offset(uint32_t x, uint32_t y) const { return static_cast<size_t>(y) * width + x; }

  uint32_t width = 0;
  uint32_t height = 0;
  Pixel_format format;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
};
