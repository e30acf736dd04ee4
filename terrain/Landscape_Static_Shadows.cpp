/*
 * Casts the shadows of static meshes into the per-tile light masks, and takes them off again.
 * Cast_Shadow gathers the mesh's triangles in shadowOutline, Shadow_Tiles bounds the tiles they
 * may darken, and Sample_Shadow draws each tile's working mask, which is then applied to that
 * tile. The outline and the single working mask are shared scratch state, so one cast must finish
 * before another starts.
 */
#include "terrain/Landscape.h"

#include "core/Ray.h"
#include "core/Triangle.h"
#include "terrain/Landscape_instance.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A sun this close to the horizon throws shadows across the whole map;
// the tiles searched are capped there.
constexpr float LOWEST_SUN = 0.01f;

}  // namespace

void Landscape::Add_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) {
  Cast_Shadow(mesh, matrix, true);
}

void Landscape::Remove_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) {
  Cast_Shadow(mesh, matrix, false);
}

void Landscape::Reproject_Static_Shadows() {
  if (instance == nullptr) {
    return;
  }
  // Moves world positions to the grid-local ones that Cast_Shadow expects.
  const Vec3<float> offset{edgeOffset, 0.0f, edgeOffset};
  for (Hierarchy *const child : instance->Children()) {
    const auto *const renderable = dynamic_cast<const Renderable *>(child);
    // A lifted shadow is off the ground until its owner puts it back.
    if (renderable == nullptr || (renderable->Flags() & Renderable::STATIC_SHADOW) == 0 ||
        (renderable->Flags() & Renderable::SHADOW_LIFTED) != 0) {
      continue;
    }
    const Mesh *const mesh = renderable->Model_Mesh();
    if (mesh != nullptr) {
      Cast_Shadow(*mesh, renderable->World_Transform(this, Matrix3x4_template<float>::Identity, offset), true);
    }
  }
}

void Landscape::Cast_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix, const bool add) {
  // Without light masks there is nothing to draw on; tile (0, 0) stands for all of them.
  if (!built || !Static_Shadows_Enabled() || landscapeData == nullptr ||
      landscapeData->Tile_Light_Mask(0, 0) == nullptr) {
    return;
  }
  shadowOutline.clear();
  mesh.Shadow_Outline(shadowOutline, 0.0f, matrix);
  uint32_t x0 = 0;
  uint32_t x1 = 0;
  uint32_t z0 = 0;
  uint32_t z1 = 0;
  if (shadowOutline.empty() || !Shadow_Tiles(x0, x1, z0, z1)) {
    return;
  }
  // Shadows fall on the ground as it was built, not as buildings levelled it.
  std::swap(heights, untouchedHeights);
  // Normals and heights are exchanged together and must both go back below, so nothing between the
  // two pairs of swaps may return early. Removal samples the same ground as the cast did, and so
  // finds the same texels.
  std::swap(normals, untouchedNormals);
  for (uint32_t z = z0; z <= z1; z++) {
    for (uint32_t x = x0; x <= x1; x++) {
      // A tile with no covered texel keeps both its light and its flag.
      if (!Sample_Shadow(x, z)) {
        continue;
      }
      const size_t tile = Tile_Index(x, z);
      if (add) {
        landscapeData->Darken_Tile(x, z);
        // The flag is what the tile and row shadow queries read; on removal it stays set for as
        // long as Lighten_Tile returns true.
        shadowFlags[tile] = 1;
      } else if (!landscapeData->Lighten_Tile(x, z)) {
        shadowFlags[tile] = 0;
      }
    }
  }
  std::swap(heights, untouchedHeights);
  std::swap(normals, untouchedNormals);
}

// Every corner of the outline slid along the sun down to the lowest and to
// the highest ground: the shadow lies within those points' rectangle.
bool Landscape::Shadow_Tiles(uint32_t &x0, uint32_t &x1, uint32_t &z0, uint32_t &z1) const {
  // Keeps the division below from meeting zero or a negative height. Only this search is capped;
  // Sample_Shadow aims along the real sun vector.
  const float up = std::max(sunVector.y, LOWEST_SUN);
  float minX = std::numeric_limits<float>::infinity();
  float minZ = std::numeric_limits<float>::infinity();
  float maxX = -std::numeric_limits<float>::infinity();
  float maxZ = -std::numeric_limits<float>::infinity();
  for (const auto &triangle : shadowOutline) {
    for (const Vec3<float> &corner : triangle) {
      for (const float ground : {lowest, highest}) {
        // With the sun at (0, 1, 1), a corner at height 10 and z 40 lands at z 30 on ground 0 and
        // at z 34 on ground 4. With the corner itself included, z spans 30 to 40, which is rows 6
        // to 8.
        const float along = (corner.y - ground) / up;
        const float x = corner.x - along * sunVector.x;
        const float z = corner.z - along * sunVector.z;
        minX = std::min({minX, x, corner.x});
        maxX = std::max({maxX, x, corner.x});
        minZ = std::min({minZ, z, corner.z});
        maxZ = std::max({maxZ, z, corner.z});
      }
    }
  }
  const int64_t first = edge;
  const int64_t lastX = int64_t{width} - edge - 1;
  const int64_t lastZ = int64_t{height} - edge - 1;
  // The clamp below also needs its low bound not above its high one, which a grid without playable
  // tiles would break.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) || !std::isfinite(maxZ) ||
      lastX < first || lastZ < first) {
    return false;
  }
  const auto tile = [](const float at, const int64_t low, const int64_t high) {
    // The inner clamp comes before the cast, since converting a float beyond the integer's range
    // is undefined.
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(std::clamp(at * 0.2f, -1e6f, 1e6f))), low, high);
  };
  // Tested before clamping, which would otherwise pull a shadow lying wholly outside onto the
  // border tiles.
  if (maxX * 0.2f < static_cast<float>(first) || minX * 0.2f >= static_cast<float>(lastX + 1) ||
      maxZ * 0.2f < static_cast<float>(first) || minZ * 0.2f >= static_cast<float>(lastZ + 1)) {
    return false;
  }
  x0 = static_cast<uint32_t>(tile(minX, first, lastX));
  x1 = static_cast<uint32_t>(tile(maxX, first, lastX));
  z0 = static_cast<uint32_t>(tile(minZ, first, lastZ));
  z1 = static_cast<uint32_t>(tile(maxZ, first, lastZ));
  return true;
}

bool Landscape::Sample_Shadow(const uint32_t x, const uint32_t z) {
  Bitmap &mask = landscapeData->Working_Mask();
  const uint32_t columns = mask.Get_Width();
  const uint32_t rows = mask.Get_Height();
  if (columns == 0 || rows == 0) {
    return false;
  }
  // Set bits are lit texels; the loop clears those in shadow.
  mask.Fill_Full();
  bool any = false;
  const float cx = TILE_SIZE * static_cast<float>(x);
  const float cz = TILE_SIZE * static_cast<float>(z);
  for (uint32_t i = 0; i < rows; i++) {
    for (uint32_t j = 0; j < columns; j++) {
      // Samples are spaced evenly and start slightly inside the tile: four columns fall at 1,
      // 2.25, 3.5 and 4.75 of its 5 units, so none reaches the next tile.
      const float px = cx + TILE_SIZE / static_cast<float>(columns + 1) + static_cast<float>(j) * TILE_SIZE /
                                                                              static_cast<float>(columns);
      const float pz =
          cz + TILE_SIZE / static_cast<float>(rows + 1) + static_cast<float>(i) * TILE_SIZE / static_cast<float>(rows);
      const Ray ray = {{px, Height_Local(px, pz), pz}, sunVector};
      for (const auto &corners : shadowOutline) {
        float t = 0.0f;
        // The ray runs from the ground towards the sun, so only a triangle ahead of the start
        // shades the texel, and one is enough.
        if (Intersect_Ray_Triangle(Triangle_Set(corners[0], corners[1], corners[2]), ray, t) && t > 0.0f) {
          mask.Set_Mask_Bit(j, i, false);
          any = true;
          break;
        }
      }
    }
  }
  return any;
}
