#pragma once

#include "platform/Render_Texture.h"
#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"

#include <cstdint>
#include <memory>

class Bitmap;
class Rasteriser_driver;

namespace DirectX_8 {

class Driver;

// How the lower levels of a texture are made from the top one.
enum Mip_kind : int32_t {
  MIP_KIND_NORMAL_MAP = 1,  // normals averaged, then loaded
  MIP_KIND_LIMITED = 2,     // box-filtered, and the chain stops at 8 x 8
  MIP_KIND_BORDERED = 3,    // halved with a black border, for clamped tiles
};

// Which device formats a texture may take.
enum Format_class : int32_t {
  FORMAT_CLASS_ANY = 0,               // compressed when the options allow it
  FORMAT_CLASS_UNCOMPRESSED = 1,
  FORMAT_CLASS_KEEP_32_BIT = 2,       // uncompressed, and 32-bit stays 32-bit
  FORMAT_CLASS_COMPRESSED_ONLY = 3,
};

// The side of a square power-of-two texture for a bitmap, within the
// driver's limits for the size class; resize tells whether the bitmap must
// be resampled to it.
uint32_t Texture_Side(const Rasteriser_driver &driver, uint32_t width, uint32_t height, int32_t sizeClass,
                      bool &resize);

// The device format for the bitmap from the preference list of its kind and
// depth; Unknown when the device takes none of the list.
platform::Surface_Format Choose_Texture_Format(const Driver &driver, const Bitmap &bitmap, int32_t formatClass);

// A square texture of the driver's device in the managed pool, with its mip
// chain made the way its mip kind says. It must not outlive the driver.
class Texture : public Rasteriser_texture {
 public:
  struct Settings {
    int32_t mipmaps = 0;
    int32_t mipKind = 0;
    int32_t formatClass = 0;
    int32_t sizeClass = 0;
  };

  // Null when no format suits the bitmap or the device makes no texture.
  static std::unique_ptr<Texture> Create(Driver &driver, const Bitmap &bitmap, const Settings &settings,
                                         bool upload);
  // One level of side x side in the format the layout bitmap would get,
  // nothing uploaded: the pages that sprites are packed into.
  static std::unique_ptr<Texture> Create_Page(Driver &driver, uint32_t side, const Bitmap &layout,
                                              int32_t formatClass);

  void Upload(const Bitmap &bitmap, uint32_t left, uint32_t top, const platform::Pixel_Rect *source) override;

  platform::Render_Texture *Device_Texture() const { return texture.get(); }
  const Settings &Get_Settings() const { return settings; }

 private:
  Texture(Driver &driver, const Settings &settings, std::unique_ptr<platform::Render_Texture> texture);

  bool Wants_Mip_Levels() const;
  void Load_Top_Level(const Bitmap &prepared, const platform::Pixel_Rect &source, const platform::Pixel_Rect &place);
  void Load_Halved_Levels(Bitmap level, platform::Pixel_Rect place);
  void Load_Box_Filtered_Levels(platform::Pixel_Rect place);

  Driver &driver;
  Settings settings;
  std::unique_ptr<platform::Render_Texture> texture;
};

}  // namespace DirectX_8
