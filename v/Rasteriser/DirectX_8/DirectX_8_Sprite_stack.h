#pragma once

#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Structures/Sprite_stack.h"

class Cached_material;
class Cached_texture;

namespace DirectX_8 {

class Driver;

// Sprite pages on the driver's device: each page a square texture of one
// level handed to the texture cache, drawn through a material of one layer.
// It must not outlive the driver.
class Sprite_stack : public ::Sprite_stack {
 public:
  // The side the page of a stack asked for side gets on the driver: a side
  // that is not a power of two becomes 256; then at least the driver's
  // smallest texture side and at most its largest.
  static uint32_t Page_Side(const Driver &driver, uint32_t requested);
  // A page's material: lit and textured with the page's own texture,
  // unfiltered for glyphs (mode not 0). Setting 4 asks for the standard
  // sprite look (texture alpha, depth test, fog); otherwise setting 2 adds
  // vertex alpha and depth testing, setting 3 depth writing instead, and
  // setting 1 keeps texture alpha.
  static Material_description Page_Description(Cached_texture &texture, const Sprite_page_settings &settings,
                                               uint32_t mode);

  Sprite_stack(Driver &driver, Sprite_manager &manager, bool reload, uint32_t pageSide,
               const Sprite_page_settings &settings);
  ~Sprite_stack() override;

  Cached_material *Page_Material() const override { return pageMaterial; }
  void Release_Page_Material() override;

 protected:
  void Upload(const Bitmap &bitmap, uint32_t x, uint32_t y) override;
  void Start_Page(const Bitmap &bitmap, uint32_t mode) override;

 private:
  Driver &driver;
  // The stack's own reference; null before the first page and after a
  // page that could not be made.
  Cached_material *pageMaterial = nullptr;
  // The current page's texture; borrowed, the page material holds it.
  Cached_texture *pageTexture = nullptr;
};

}  // namespace DirectX_8
