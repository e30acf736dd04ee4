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

namespace {

// A transparent gap around each glyph keeps filtering from bleeding a
// neighbour into it.
constexpr uint32_t GAP = 1;
constexpr uint32_t FIRST_SIDE = 64;

struct Place {
  uint32_t x = 0;
  uint32_t y = 0;
};

// Shelves from the top left; false when the images overflow the side.
bool Place_All(const std::map<uint16_t, Bitmap> &images, const uint32_t side, std::map<uint16_t, Place> &places) {
  places.clear();
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t shelf = 0;
  for (const auto &[code, image] : images) {
    const uint32_t w = image.Get_Width() + GAP;
    const uint32_t h = image.Get_Height() + GAP;
    if (w > side || h > side) {
      return false;
    }
    if (x + w > side) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > side) {
      return false;
    }
    places[code] = {x, y};
    x += w;
    shelf = std::max(shelf, h);
  }
  return true;
}

}  // namespace

Glyph_atlas::Glyph_atlas(Display_system &display) : display(display) {}

Glyph_atlas::~Glyph_atlas() {
  Release_Material();
  if (texture != nullptr) {
    display.Materials().Textures().Release(texture);
  }
}

bool Glyph_atlas::Pack(const std::map<uint16_t, Bitmap> &images, std::map<uint16_t, Glyph> &glyphs) {
  std::map<uint16_t, Place> places;
  uint32_t side = FIRST_SIDE;
  while (!Place_All(images, side, places)) {
    side *= 2;
    if (side > MAX_SIDE) {
      return false;
    }
  }
  if (!atlas.Allocate(side, side, Pixel_format::Colour_32(true))) {
    return false;
  }
  atlas.Fill(0);
  for (const auto &[code, image] : images) {
    const auto glyph = glyphs.find(code);
    if (glyph == glyphs.end()) {
      continue;
    }
    const Place place = places[code];
    for (uint32_t y = 0; y < image.Get_Height(); ++y) {
      for (uint32_t x = 0; x < image.Get_Width(); ++x) {
        atlas.Set_Pixel(place.x + x, place.y + y, image.Get_Pixel(x, y));
      }
    }
    Sprite_piece &piece = glyph->second.piece;
    piece = Sprite_piece{};
    piece.page_width = side;
    piece.page_height = side;
    piece.left = static_cast<float>(place.x);
    piece.top = static_cast<float>(place.y);
    piece.right = static_cast<float>(place.x + image.Get_Width());
    piece.bottom = static_cast<float>(place.y + image.Get_Height());
    piece.material = material != nullptr ? material->Material() : nullptr;
    glyph->second.image = {image.Get_Width(), image.Get_Height(), &piece};
  }
  return true;
}

void Glyph_atlas::Create_Device_Objects(std::map<uint16_t, Glyph> &glyphs) {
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
  if (texture != nullptr && material == nullptr) {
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

void Glyph_atlas::Release_Material() {
  if (material != nullptr) {
    display.Materials().Release(material);
  }
}

void Glyph_atlas::Release_Device_Objects() {
  if (texture != nullptr) {
    texture->Release_Device_Texture();
  }
}

void Glyph_atlas::Set_Material(std::map<uint16_t, Glyph> &glyphs) {
  Rasteriser_material *const made = material != nullptr ? material->Material() : nullptr;
  for (auto &[code, glyph] : glyphs) {
    glyph.piece.material = made;
  }
}
