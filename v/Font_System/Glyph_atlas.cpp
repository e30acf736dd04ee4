#include "v/Font_System/Glyph_atlas.h"

#include "v/Font_System/Glyph.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"
#include "v/Rasteriser/DirectX_8/Texture_cache.h"
#include "v/Structures/Pixel_format.h"

#include <algorithm>

namespace {

// A transparent gap around each glyph keeps filtering from bleeding a
// neighbour into it.
constexpr uint32_t GAP = 1;
constexpr uint32_t FIRST_SIDE = 64;

}  // namespace

bool Glyph_atlas::Shelve(const Bitmap &image, const uint32_t side, Shelf &shelf, Place &place) {
  const uint32_t w = image.Get_Width() + GAP;
  const uint32_t h = image.Get_Height() + GAP;
  if (w > side || h > side) {
    return false;
  }
  Shelf next = shelf;
  if (next.x + w > side) {
    next = {0, next.y + next.height, 0};
  }
  if (next.y + h > side) {
    return false;
  }
  place = {next.x, next.y};
  shelf = {next.x + w, next.y, std::max(next.height, h)};
  return true;
}

// Shelves from the top left; false when the images overflow the side.
bool Glyph_atlas::Place_All(const std::map<char32_t, Bitmap> &images, const uint32_t side,
                            std::map<char32_t, Place> &places, Shelf &shelf) {
  places.clear();
  shelf = {};
  for (const auto &[code, image] : images) {
    if (!Shelve(image, side, shelf, places[code])) {
      return false;
    }
  }
  return true;
}

Glyph_atlas::Glyph_atlas(Display_system &display) : display(display) {}

Glyph_atlas::~Glyph_atlas() {
  Release_Material();
  if (texture != nullptr) {
    display.Materials().Textures().Release(texture);
  }
  Free_Retired();
}

bool Glyph_atlas::Pack(const std::map<char32_t, Bitmap> &images, std::map<char32_t, Glyph> &glyphs) {
  std::map<char32_t, Place> places;
  uint32_t side = FIRST_SIDE;
  while (!Place_All(images, side, places, shelf)) {
    side *= 2;
    if (side > MAX_SIDE) {
      shelf = {};
      return false;
    }
  }
  if (!atlas.Allocate(side, side, Pixel_format::Colour_32(true))) {
    return false;
  }
  atlas.Fill(0);
  for (const auto &[code, image] : images) {
    const auto glyph = glyphs.find(code);
    if (glyph != glyphs.end()) {
      Place_Image(image, places[code], glyph->second);
    }
  }
  return true;
}

bool Glyph_atlas::Add(const char32_t code, const Bitmap &image, std::map<char32_t, Glyph> &glyphs) {
  const auto glyph = glyphs.find(code);
  if (glyph == glyphs.end()) {
    return false;
  }
  if (atlas.Is_Empty()) {
    if (!atlas.Allocate(FIRST_SIDE, FIRST_SIDE, Pixel_format::Colour_32(true))) {
      return false;
    }
    atlas.Fill(0);
    shelf = {};
  }
  Place place;
  while (!Shelve(image, atlas.Get_Width(), shelf, place)) {
    if (!Grow(glyphs)) {
      return false;
    }
  }
  Place_Image(image, place, glyph->second);
  Mark_Changed(place.y, place.y + image.Get_Height());
  return true;
}

void Glyph_atlas::Place_Image(const Bitmap &image, const Place &place, Glyph &glyph) {
  for (uint32_t y = 0; y < image.Get_Height(); ++y) {
    for (uint32_t x = 0; x < image.Get_Width(); ++x) {
      atlas.Set_Pixel(place.x + x, place.y + y, image.Get_Pixel(x, y));
    }
  }
  Sprite_piece &piece = glyph.piece;
  piece = Sprite_piece{};
  piece.page_width = atlas.Get_Width();
  piece.page_height = atlas.Get_Height();
  piece.left = static_cast<float>(place.x);
  piece.top = static_cast<float>(place.y);
  piece.right = static_cast<float>(place.x + image.Get_Width());
  piece.bottom = static_cast<float>(place.y + image.Get_Height());
  piece.material = material != nullptr ? material->Material() : nullptr;
  glyph.image = {image.Get_Width(), image.Get_Height(), &piece};
}

// Twice the side, the glyphs where they were: the shelf being filled now
// runs on to the new right edge.
bool Glyph_atlas::Grow(std::map<char32_t, Glyph> &glyphs) {
  const uint32_t side = atlas.Get_Width();
  if (side * 2 > MAX_SIDE) {
    return false;
  }
  Bitmap grown;
  if (!grown.Allocate(side * 2, side * 2, Pixel_format::Colour_32(true))) {
    return false;
  }
  grown.Fill(0);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      grown.Set_Pixel(x, y, atlas.Get_Pixel(x, y));
    }
  }
  atlas = std::move(grown);
  for (auto &[code, glyph] : glyphs) {
    if (glyph.Has_Image()) {
      glyph.piece.page_width = side * 2;
      glyph.piece.page_height = side * 2;
    }
  }
  Mark_Changed(0, side * 2);
  return true;
}

void Glyph_atlas::Mark_Changed(const uint32_t top, const uint32_t bottom) {
  changedTop = changed ? std::min(changedTop, top) : top;
  changedBottom = changed ? std::max(changedBottom, bottom) : bottom;
  changed = true;
}

void Glyph_atlas::Update_Device_Objects(std::map<char32_t, Glyph> &glyphs) {
  if (!changed || texture == nullptr || texture->Texture() == nullptr) {
    // Without a device texture the next one is made from the whole atlas.
    return;
  }
  // Text held back for drawing samples the texture about to be replaced.
  if (Rasteriser_driver *const driver = display.Driver()) {
    driver->flush();
  }
  if (atlas.Get_Width() == textureSide) {
    const platform::Pixel_Rect rows = {0, changedTop, atlas.Get_Width(), changedBottom};
    texture->Texture()->Upload(atlas, 0, changedTop, &rows);
    changed = false;
    return;
  }
  Retire_Device_Objects();
  Create_Device_Objects(glyphs);
}

void Glyph_atlas::Create_Device_Objects(std::map<char32_t, Glyph> &glyphs) {
  Rasteriser_driver *const driver = display.Driver();
  if (driver == nullptr || atlas.Is_Empty()) {
    return;
  }
  Texture_cache &textures = display.Materials().Textures();
  if (texture == nullptr) {
    texture = textures.Add_Texture(driver->create_texture(atlas, 0, 0, DirectX_8::FORMAT_CLASS_KEEP_32_BIT, 0), 0,
                                   0, DirectX_8::FORMAT_CLASS_KEEP_32_BIT, 0);
  } else if (texture->Texture() == nullptr) {
    // The device texture goes with a reset and with the driver; a material
    // made by a driver that has since been replaced would not draw on the
    // new one, so the material is made again by whichever driver now draws.
    texture->Create_Device_Texture(*driver, atlas);
    Release_Material();
  }
  if (texture == nullptr || texture->Texture() == nullptr) {
    return;
  }
  textureSide = atlas.Get_Width();
  changed = false;
  if (material == nullptr) {
    Material_layer layer;
    layer.texture = texture;
    // Coverage comes from the atlas alone: the text colour's alpha is not
    // asked to be opaque.
    layer.layer_flags =
        Material_layer::LIT | Material_layer::TEXTURED | Material_layer::OWN_TEXTURE | Material_layer::POINT_FILTER;
    Material_description description;
    description.Set_Layers(layer, Material_description::TEXTURE_ALPHA);
    material = display.Materials().Get(description);
  }
  Set_Material(glyphs);
}

void Glyph_atlas::Release_Device_Objects() {
  if (texture != nullptr) {
    texture->Release_Device_Texture();
  }
  // The device's states are set afresh after the reset, so nothing compares
  // against the retired objects any more.
  Free_Retired();
}

void Glyph_atlas::Release_Material() {
  if (material != nullptr) {
    display.Materials().Release(material);
  }
}

// The driver keeps the last texture and material it set and compares the
// next ones against them by address; handing them back to the caches now
// could let a new one take the same address and be taken for the old.
void Glyph_atlas::Retire_Device_Objects() {
  if (texture != nullptr) {
    texture->Release_Device_Texture();
    retiredTextures.push_back(texture);
    texture = nullptr;
  }
  if (material != nullptr) {
    retiredMaterials.push_back(material);
    material = nullptr;
  }
}

void Glyph_atlas::Free_Retired() {
  for (Cached_material *&old : retiredMaterials) {
    display.Materials().Release(old);
  }
  retiredMaterials.clear();
  for (Cached_texture *&old : retiredTextures) {
    display.Materials().Textures().Release(old);
  }
  retiredTextures.clear();
}

void Glyph_atlas::Set_Material(std::map<char32_t, Glyph> &glyphs) {
  Rasteriser_material *const made = material != nullptr ? material->Material() : nullptr;
  for (auto &[code, glyph] : glyphs) {
    glyph.piece.material = made;
  }
}
