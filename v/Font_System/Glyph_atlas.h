#pragma once

#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <map>

class Cached_material;
class Cached_texture;
class Display_system;
struct Glyph;

// The one texture a font draws its glyphs from. The glyph images are packed
// into a bitmap kept in memory, so that the texture can be made again from it
// after the device was reset; the texture is the font's only device object.
class Glyph_atlas {
 public:
  // The display (borrowed) must outlive the atlas.
  explicit Glyph_atlas(Display_system &display);
  ~Glyph_atlas();
  Glyph_atlas(const Glyph_atlas &) = delete;
  Glyph_atlas &operator=(const Glyph_atlas &) = delete;

  // Packs the images (four-byte bitmaps, keyed like the glyphs) into a new
  // atlas and points each glyph with an image at its place in it. Glyphs
  // without an image in the map are left without one. False when the
  // images do not fit into the largest atlas side.
  bool Pack(const std::map<uint16_t, Bitmap> &images, std::map<uint16_t, Glyph> &glyphs);
  // Makes the texture and its material when missing; glyphs draw only once
  // this succeeded.
  void Create_Device_Objects(std::map<uint16_t, Glyph> &glyphs);
  void Release_Device_Objects();

  static constexpr uint32_t MAX_SIDE = 2048;
  const Bitmap &Image() const { return atlas; }

 private:
  void Set_Material(std::map<uint16_t, Glyph> &glyphs);
  void Release_Material();

  Display_system &display;
  Bitmap atlas;
  Cached_texture *texture = nullptr;
  Cached_material *material = nullptr;
};
