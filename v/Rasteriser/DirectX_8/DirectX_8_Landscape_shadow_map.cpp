/*
 * Sets up a square, single-level dynamic texture for landscape shadows; when asked to regenerate,
 * it makes no pixels itself but passes the request on to the landscape it borrows.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_shadow_map.h"

#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"

namespace DirectX_8 {

namespace {

// One grey byte per texel, a single level.
constexpr uint32_t GREY_LAYOUT = 0;
constexpr int32_t MIP_MAPS = 1;
constexpr int32_t MIP_KIND = 0;

}  // namespace

Landscape_shadow_map::Landscape_shadow_map(Rasteriser_driver &driver, Terrain_landscape &ground)
    : ::Dynamic_texture(driver, SIDE, SIDE, GREY_LAYOUT, MIP_MAPS, MIP_KIND), landscape(ground) {}

void Landscape_shadow_map::Regenerate() { landscape.Request_Lighting_Refresh(); }

}  // namespace DirectX_8
