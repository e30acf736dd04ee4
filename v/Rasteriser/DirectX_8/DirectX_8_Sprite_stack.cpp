/*
 * Gives each sprite page a square, single-level texture on the Direct3D device and a material to
 * draw it with. Start_Page drops the old page, settles the side, makes the texture and passes it
 * through the display's material cache to get the material; Upload then copies bitmaps into that
 * texture. The page size stays 0 x 0 until both texture and material exist, so a page that could
 * not be made has no room.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Sprite_stack.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite_manager.h"

#include <algorithm>
#include <bit>

namespace DirectX_8 {

namespace {

// The page of a stack whose requested side is not a power of two.
constexpr uint32_t FALLBACK_PAGE_SIDE = 256;

}  // namespace

// Setting 4 (page[3]) is tested first and overrides the rest, so neither mode nor vertex alpha
// counts when it is set. Otherwise page[2] goes before page[1]: with both set the layer still gets
// vertex alpha, but the page writes depth instead of testing it. Page[0] comes last and can only
// take texture alpha away.
Material_description Sprite_stack::Page_Description(Cached_texture &texture, const Sprite_page_settings &settings,
                                                   const uint32_t mode) {
  using D = Material_description;
  using L = Material_layer;
  Material_layer layer;
  layer.texture = &texture;
  layer.layer_flags = L::LIT | L::TEXTURED | L::OWN_TEXTURE;
  uint32_t flags = 0;
  if (settings.page[3] != 0) {
    flags = D::TEXTURE_ALPHA | D::DEPTH_TEST | D::FOG;
  } else {
    if (mode != 0) {
      layer.layer_flags |= L::POINT_FILTER;
    }
    if (settings.page[1] != 0) {
      layer.layer_flags |= L::VERTEX_ALPHA | L::MODULATE_ALPHA;
    }
    if (settings.page[2] != 0) {
      flags = D::TEXTURE_ALPHA | D::DEPTH_WRITE;
    } else if (settings.page[1] != 0) {
      flags = D::TEXTURE_ALPHA | D::DEPTH_TEST;
    } else {
      flags = D::TEXTURE_ALPHA;
    }
    if (settings.page[0] == 0) {
      flags &= ~D::TEXTURE_ALPHA;
    }
  }
  Material_description description;
  description.Set_Layers(layer, flags);
  return description;
}

// A request of 300, or of 0, becomes 256. On a driver with sides from 512 to 1024 that rises to
// 512; with a largest side of 128 it drops to 128. A largest side of 0 gives 0, on which
// Start_Page gives up.
uint32_t Sprite_stack::Page_Side(const Driver &driver, const uint32_t requested) {
  uint32_t side = std::has_single_bit(requested) ? requested : FALLBACK_PAGE_SIDE;
  const uint32_t largest = driver.max_texture_size(0);
  if (largest >= side) {
    side = std::max(side, driver.min_texture_size(0));
  } else {
    side = largest;
  }
  return side;
}

Sprite_stack::Sprite_stack(Driver &driver_, Sprite_manager &manager, const bool reload, const uint32_t pageSide,
                           const Sprite_page_settings &settings)
    : ::Sprite_stack(manager, reload, pageSide, settings), driver(driver_) {}

Sprite_stack::~Sprite_stack() { Release_Page_Material(); }

void Sprite_stack::Release_Page_Material() {
  // This pointer is borrowed from the material, so it is cleared before the material's reference
  // is given back.
  pageTexture = nullptr;
  if (pageMaterial != nullptr) {
    Manager().Display().Materials().Release(pageMaterial);
  }
}

void Sprite_stack::Upload(const Bitmap &bitmap, const uint32_t x, const uint32_t y) {
  // A page whose texture went with the device takes nothing until the
  // sprites are rebuilt.
  if (pageTexture != nullptr && pageTexture->Texture() != nullptr) {
    pageTexture->Texture()->Upload(bitmap, x, y, nullptr);
  }
}

void Sprite_stack::Start_Page(const Bitmap &bitmap, const uint32_t mode) {
  Release_Page_Material();
  Set_Page_Size(0, 0);
  const uint32_t side = Page_Side(driver, std::max(Requested_Width(), Requested_Height()));
  if (side == 0) {
    return;
  }
  const int32_t formatClass = Settings().format == 0 ? FORMAT_CLASS_UNCOMPRESSED : FORMAT_CLASS_ANY;
  // The bitmap only decides the format here; its pixels arrive through Upload.
  std::unique_ptr<Texture> made = Texture::Create_Page(driver, side, bitmap, formatClass);
  if (made == nullptr) {
    return;
  }
  Material_cache &materials = Manager().Display().Materials();
  Cached_texture *texture = materials.Textures().Add_Texture(std::move(made), 0, 0, 0, 1);
  if (texture == nullptr) {
    return;
  }
  pageMaterial = materials.Get(Page_Description(*texture, Settings(), mode));
  if (pageMaterial != nullptr) {
    pageTexture = texture;
    Set_Page_Size(side, side);
  }
  // The material holds its own reference when it was made.
  materials.Textures().Release(texture);
}

}  // namespace DirectX_8
