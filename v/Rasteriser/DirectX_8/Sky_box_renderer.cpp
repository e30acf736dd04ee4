/*
 * Builds six grids of unit vectors once and draws them around the camera behind whatever is
 * already on screen. Build fills the points, the texture coordinates and one index list shared by
 * the faces; Draw takes the faces from Faces_To_Draw and hands them to Draw_Face, which transforms
 * a grid, gives it fog and puts it in the driver's batch. The batch has to be flushed both before
 * the depth range changes and before it is restored, since the faces rely on the range in force
 * when they are drawn.
 */
#include "v/Rasteriser/DirectX_8/Sky_box_renderer.h"

#include "v/Rasteriser/DirectX_8/Arena_allocator.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Rasteriser/DirectX_8/Vertex_staging.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Fog in the specular alpha: clear, and the steps by which the lowest rows
// of a side face fade into the fog colour.
constexpr uint32_t NO_FOG = 0xFF000000u;
constexpr uint32_t FULL_FOG = 0x00000000u;
// The alpha is the share of the picture that stays visible: 0x28 is 40 of 255, about 16 percent,
// and 0xB4 is 180 of 255, about 71 percent.
constexpr uint32_t MOST_FOG = 0x28000000u;
constexpr uint32_t SOME_FOG = 0xB4000000u;

// Copied into the batch as raw bytes, so the order and size of the fields, 32 bytes in all, are
// the vertex layout itself.
struct Sky_box_vertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

Vec3<float> Unit(const Vec3<float> &p) {
  const float length = std::sqrt(p.Dot(p));
  return {p.x / length, p.y / length, p.z / length};
}

}  // namespace

// Two points a side are the least because Build divides by grid - 1. The arrays are allocated
// first, as Build writes straight into them.
Sky_box_renderer::Sky_box_renderer(const uint32_t gridPoints) : grid(std::max<uint32_t>(gridPoints, 2)) {
  for (Vec3<float> *&face : points) {
    face = static_cast<Vec3<float> *>(Arena_allocator::Instance().Allocate_Padded(sizeof(Vec3<float>) * grid * grid));
  }
  Build();
}

Sky_box_renderer::~Sky_box_renderer() {
  for (Vec3<float> *face : points) {
    Arena_allocator::Instance().Free(face);
  }
}

std::span<const Vec3<float>> Sky_box_renderer::Points(const Face face) const {
  return {points[face], size_t{grid} * grid};
}

// The first and last rows stay on the cube's edges so that they meet the top and bottom faces.
float Sky_box_renderer::Side_Height(const float h, const float t) {
  // Rows between the edges keep one elevation each: arctan(t squared).
  if (t >= 0.99f) return 0.5f;
  if (t <= 0.01f) return -0.5f;
  // Scaling by the distance from the cube's axis cancels out in Unit, which leaves an elevation
  // that depends on t alone. With t = 0.5, h = 0 gives a height of 0.125 at distance 0.5 and h =
  // 0.5 gives 0.177 at distance 0.707: a slope of 0.25 both times.
  return t * t * std::sqrt(h * h + 0.25f);
}

void Sky_box_renderer::Build() {
  const uint32_t n = grid;
  const float s = 1.0f / static_cast<float>(n - 1);
  sideCoordinates.resize(size_t{n} * n);
  topCoordinates.resize(size_t{n} * n);
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t c = 0; c < n; ++c) {
      const size_t i = size_t{r} * n + c;
      const float h = -0.5f + static_cast<float>(c) * s;
      const float t = 1.0f - static_cast<float>(r) * s;
      const float y = Side_Height(h, t);
      // The signs of h make the last column of one side the first column of the next: +z ends at
      // (0.5, y, 0.5), where +x begins.
      points[POSITIVE_Z][i] = Unit({h, y, 0.5f});
      points[NEGATIVE_Z][i] = Unit({-h, y, -0.5f});
      points[POSITIVE_X][i] = Unit({0.5f, y, -h});
      points[NEGATIVE_X][i] = Unit({-0.5f, y, h});
      sideCoordinates[i] = {h + 0.5f, 0.5f - y};
      const float across = static_cast<float>(c) * s;
      const float down = static_cast<float>(r) * s;
      points[TOP][i] = Unit({-0.5f + across, 0.5f, -0.5f + down});
      points[BOTTOM][i] = Unit({0.5f - across, -0.5f, -0.5f + down});
      topCoordinates[i] = {across, down};
    }
  }
  indices.clear();
  for (uint32_t j = 0; j + 1 < n; ++j) {
    for (uint32_t i = 0; i + 1 < n; ++i) {
      // Cells share their points: with a grid of 10 the first cell is 0, 1, 10 and 10, 1, 11. The
      // numbers are 16 bits wide, which is enough for a grid of up to 256 points a side.
      const auto e = static_cast<uint16_t>(n * j + i);
      const auto next = static_cast<uint16_t>(e + n);
      indices.insert(indices.end(), {e, static_cast<uint16_t>(e + 1), next, next, static_cast<uint16_t>(e + 1),
                                     static_cast<uint16_t>(next + 1)});
    }
  }
}

std::vector<Sky_box_renderer::Face_material> Sky_box_renderer::Faces_To_Draw(const Sky &sky) {
  std::vector<Face_material> faces;
  const std::pair<Face, Sky::Face> sides[] = {
      {POSITIVE_X, Sky::RIGHT}, {NEGATIVE_X, Sky::LEFT}, {POSITIVE_Z, Sky::FRONT}, {NEGATIVE_Z, Sky::BACK}};
  for (const auto &[face, skyFace] : sides) {
    if (Cached_material *const material = sky.Face_Material(skyFace); material != nullptr) {
      faces.push_back({face, material});
    }
  }
  // The bottom closes the box below the horizon with the top's picture in
  // full fog; without a top there is nothing to close it with.
  if (Cached_material *const top = sky.Face_Material(Sky::TOP); top != nullptr) {
    faces.push_back({TOP, top});
    faces.push_back({BOTTOM, top});
  }
  return faces;
}

void Sky_box_renderer::Draw(Rasteriser_driver &rasteriser, const Render_context &context) {
  auto *const driver = dynamic_cast<DirectX_8::Driver *>(&rasteriser);
  if (driver == nullptr || driver->Batcher() == nullptr || driver->Device() == nullptr || context.sky == nullptr ||
      context.camera == nullptr || context.camera->Stacks().Combined().Depth() == 0 ||
      driver->Transformed_Vertices() == nullptr) {
    return;
  }
  // Whatever is already batched must go out under the usual viewport before the depth range
  // changes.
  driver->flush();
  driver->batch_mode(1);
  const Viewport_record viewport{context.halfViewportWidth, context.halfViewportHeight, context.viewportLeft,
                                 context.viewportTop};
  Vertex_staging *const staging = driver->vertex_staging(context.camera, viewport);
  if (staging == nullptr || staging->transform_points == nullptr) {
    return;
  }
  // Every pixel of the box at the far end of the depth range: it passes the
  // depth test only where nothing was drawn before it, whatever the box's
  // size against the far plane.
  platform::Render_Device &device = *driver->Device();
  const platform::Viewport usual = device.Get_Viewport();
  platform::Viewport farEnd = usual;
  farEnd.minZ = 1.0f;
  farEnd.maxZ = 1.0f;
  device.Set_Viewport(farEnd);
  for (const Face_material &entry : Faces_To_Draw(*context.sky)) {
    const bool side = entry.face != TOP && entry.face != BOTTOM;
    Draw_Face(*driver, *staging, entry.face, entry.material, side ? sideCoordinates : topCoordinates, side,
              entry.face == BOTTOM ? FULL_FOG : NO_FOG);
  }
  // The faces must be drawn before the usual viewport returns, or they would lose their place at
  // the far end.
  driver->flush();
  device.Set_Viewport(usual);
}

void Sky_box_renderer::Draw_Face(DirectX_8::Driver &driver, const Vertex_staging &staging, const Face face,
                                 Cached_material *const material, std::span<const Vec2<float>> coordinates,
                                 const bool side, const uint32_t specular) {
  if (material == nullptr || material->Material() == nullptr) {
    return;
  }
  const uint32_t count = grid * grid;
  const auto triangles = static_cast<uint32_t>(indices.size() / 3);
  DirectX_8::Geometry_batcher &batcher = *driver.Batcher();
  uint8_t *const out = batcher.Lock_Vertices(DirectX_8::Geometry_batcher::ONE_TEXTURE, *material, count, triangles);
  if (out == nullptr) {
    return;
  }
  Vec4<float> *const transformed = driver.Transformed_Vertices();
  staging.transform_points(transformed, points[face], count, staging.camera->Stacks().Combined().Top(),
                           staging.viewport);
  const uint32_t stride = batcher.Stride(DirectX_8::Geometry_batcher::ONE_TEXTURE);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t row = i / grid;
    uint32_t fog = specular;
    if (side) {
      // With a grid of 10, rows 8 and 9 get full fog, row 7 most, row 6 some and rows 0 to 5 none.
      const uint32_t fromBottom = grid - 1 - row;
      fog = fromBottom <= 1 ? FULL_FOG : fromBottom == 2 ? MOST_FOG : fromBottom == 3 ? SOME_FOG : NO_FOG;
    }
    const Vec4<float> &p = transformed[i];
    const Sky_box_vertex vertex{p.x, p.y, p.z, p.w, Colour::White.argb, fog, coordinates[i].x, coordinates[i].y};
    std::memcpy(out + size_t{i} * stride, &vertex, sizeof vertex);
  }
  batcher.Append_Indices(DirectX_8::Geometry_batcher::ONE_TEXTURE, indices);
}
