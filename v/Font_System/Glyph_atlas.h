#pragma once

#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <map>
#include <vector>

class Cached_material;
class Cached_texture;
class Display_system;
struct Glyph;

// The one texture a font draws its glyphs from. The glyph images are packed
// into a bitmap kept in memory, so that the texture can be made again from it
// after the device was reset; the texture is the font's only device object.
// Glyphs met after the first packing are added on shelves below the others,
// and the atlas grows when they no longer fit.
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
  bool Pack(const std::map<char32_t, Bitmap> &images, std::map<char32_t, Glyph> &glyphs);
  // Places one more image (four-byte) for the glyph of that code, which
  // must be in glyphs. False, leaving the glyph without an image, when it
  // no longer fits the largest side. The device texture catches up at the
  // next Update_Device_Objects.
  bool Add(char32_t code, const Bitmap &image, std::map<char32_t, Glyph> &glyphs);
  // True while images added are not yet in the device texture.
  bool Changed() const { return changed; }
  // Brings the device texture up to the images added; a grown atlas is a
  // new texture and material. Glyphs are drawn as they are blitted, so none
  // waits for the texture it was placed on.
  void Update_Device_Objects(std::map<char32_t, Glyph> &glyphs);
  // Makes the texture and its material when missing; glyphs draw only once
  // this succeeded.
  void Create_Device_Objects(std::map<char32_t, Glyph> &glyphs);
  void Release_Device_Objects();

  static constexpr uint32_t MAX_SIDE = 2048;
  const Bitmap &Image() const { return atlas; }

 private:
  // The free place on the lowest shelf.
  struct Shelf {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t height = 0;
  };
  struct Place {
    uint32_t x = 0;
    uint32_t y = 0;
  };

  // Puts the image (with its gap) on the shelves of a side, moving the shelf
  // on; false, with the shelf unchanged, when it overflows.
  static bool Shelve(const Bitmap &image, uint32_t side, Shelf &shelf, Place &place);
  static bool Place_All(const std::map<char32_t, Bitmap> &images, uint32_t side, std::map<char32_t, Place> &places,
                        Shelf &shelf);
  void Place_Image(const Bitmap &image, const Place &place, Glyph &glyph);
  bool Grow(std::map<char32_t, Glyph> &glyphs);
  void Mark_Changed(uint32_t top, uint32_t bottom);
  void Set_Material(std::map<char32_t, Glyph> &glyphs);
  void Release_Material();
  void Retire_Device_Objects();
  void Free_Retired();

  Display_system &display;
  Bitmap atlas;
  Shelf shelf;
  Cached_texture *texture = nullptr;
  Cached_material *material = nullptr;
  // The side the device texture was made at.
  uint32_t textureSide = 0;
  bool changed = false;
  // The rows added to since the device texture was last brought up to date.
  uint32_t changedTop = 0;
  uint32_t changedBottom = 0;
  // The texture and material of the atlas before it grew, kept until the
  // device's states are set afresh: the driver still compares against them.
  std::vector<Cached_texture *> retiredTextures;
  std::vector<Cached_material *> retiredMaterials;
};
