#pragma once

#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"

#include <memory>

class Material_description;
class Texture_cache;

namespace DirectX_8 {

class Driver;

// Chooses the renderer for the description from the device's capabilities
// and the options, and builds its blocks with textures from the cache. Null
// when the device cannot draw it: a darkening or shadowed material without
// the blends it needs, or a gloss material whose textures do not load.
std::unique_ptr<Rasteriser_material> Create_Material(const Driver &driver, const Material_description &description,
                                                     Texture_cache &textures);

}  // namespace DirectX_8
