#pragma once

#include "v/Structures/Camera.h"
#include "v/Structures/Dynamic_texture.h"

#include <cstdint>

class Bitmap;

// The minimap's camera: fixed over the map looking straight down, the map's
// x to the right and its z upwards, so that the far side of the map is at
// the top of the picture.
class Minimap_camera : public Camera {
 public:
  using Camera::Camera;

 protected:
  void update(uint32_t time) override;
};

// The texture the minimap's picture is shown through: each upload sends the
// whole working bitmap, which the minimap paints (borrowed; it outlives the
// texture).
class Minimap_dynamic_texture : public Dynamic_texture {
 public:
  Minimap_dynamic_texture(Rasteriser_driver &driver, const Bitmap &working);

  void Regenerate() override;

 private:
  const Bitmap &working;
};
