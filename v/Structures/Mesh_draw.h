#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Sphere.h"
#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <span>

class Camera;
class Mesh;
class Renderable;
class Viewport;
struct Atmosphere;
struct Render_context;

// Draws one renderable's mesh in one viewport: culls its sphere, chooses the
// level of detail, lights and fogs it, decodes the animated points and
// normals of that level, offers it to picking and hands each face group to
// its material's renderer, which batches its triangles. Not reentrant: the
// level is decoded into buffers shared by all draws.
class Mesh_draw {
 public:
  // Where a picked renderable is offered, with the hit fraction (1 when
  // none was measured); installed with the viewports.
  using Pick_offer = void (*)(Viewport *viewport, Renderable &renderable, float fraction);
  static inline Pick_offer pickOffer = nullptr;

  // The renderable's mesh draw; gives the colour the model was lit with.
  static Colour Draw(Renderable &renderable, const Mesh &mesh, Render_context &context);
  // Makes Draw the renderables' mesh draw.
  static void Install();

  // The level for a distance measure: the first whose successor's threshold
  // exceeds it, else the last.
  static uint32_t Choose_Level(const Mesh &mesh, float distance);
  // The distance the levels' thresholds are compared with: the model's
  // distance in front of the camera, scaled by the display's factor against
  // the camera's own; 0 (the finest level) while the factor is 0.
  static float Level_Distance(float nearDistance, float lodFactor, const Camera &camera);
  static uint32_t Fog_Word(const Atmosphere &atmosphere, float distance);
  // Base colour plus the light colour times N.L per channel, capped at 255,
  // for the normals facing the light; the base colour for the others.
  static void Light_Vertices(std::span<Colour> out, std::span<const Vec3<float>> normals, Colour base,
                             Colour lightColour, const Vec3<float> &direction);
  // The camera's pick against the mesh drawn with the world matrix from the
  // level's points (model space). fraction becomes the nearest triangle hit
  // along the pick ray, 1 when none was measured.
  static bool Pick(const Mesh &mesh, const Camera &camera, const Matrix3x4_template<float> &world,
                   const Sphere &worldSphere, std::span<const Vec3<float>> points, uint32_t level, bool pickByBox,
                   float &fraction);
};
