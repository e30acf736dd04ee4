/*
 * Ties a texture to the driver: construction makes the device part and registers the object, and
 * destruction unregisters it before that part is freed. Upload, release and restore are passed on
 * to the part and do nothing without one.
 */
#include "v/Structures/Dynamic_texture.h"

#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

Dynamic_texture::Dynamic_texture(Rasteriser_driver &driver, const uint32_t width, const uint32_t height,
                                 const uint32_t pixelFormat, const int32_t mipmaps, const int32_t mipKind)
    : driver(driver), width(width), height(height), pixelFormat(pixelFormat), mipmaps(mipmaps) {
  // The members are passed, not the const parameters of the same names, so that a size changed by
  // the driver shows in Width and Height.
  driverPart = driver.create_dynamic_texture(this->width, this->height, pixelFormat, mipmaps, mipKind);
  driver.Register_Dynamic_Texture(this);
}

Dynamic_texture::~Dynamic_texture() { driver.Unregister_Dynamic_Texture(this); }

void Dynamic_texture::Upload(const Bitmap &bitmap, const platform::Pixel_Rect &source, const uint32_t left,
                             const uint32_t top) {
  if (driverPart != nullptr) {
    driverPart->Upload_Region(bitmap, source, left, top);
  }
}

void Dynamic_texture::Release_Device() {
  if (driverPart != nullptr) {
    driverPart->Release_Device_Texture();
  }
}

void Dynamic_texture::Restore_Device() {
  if (driverPart != nullptr) {
    driverPart->Recreate_Device_Texture();
  }
}

Rasteriser_texture *Dynamic_texture::Texture() const {
  return driverPart != nullptr ? driverPart->Get_Texture() : nullptr;
}
