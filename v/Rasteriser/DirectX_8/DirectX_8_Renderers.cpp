#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Mesh_draw_request.h"
#include "v/Structures/Flag_effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>

namespace DirectX_8::Renderers {

namespace {

template <typename Renderer>
bool Is(const Rasteriser_material &material) {
  return typeid(material) == typeid(Renderer);
}

struct Batch_vertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

// Gathers the request's vertices into the batch of its material; the
// specular colour of vertex i is specular(normal index). Vertices naming
// anything out of range are written as zeros.
template <typename Specular>
void Gather_Mesh_Part(Rasteriser_driver &rasteriser, const Mesh_draw_request &request, const uint32_t vertexCount,
                      const std::span<const uint16_t> triangles, const uint32_t triangleCount, Specular specular) {
  auto *driver = dynamic_cast<Driver *>(&rasteriser);
  const Vec4<float> *positions = rasteriser.Transformed_Vertices();
  if (driver == nullptr || driver->Batcher() == nullptr || request.material == nullptr || positions == nullptr ||
      triangles.size() < size_t{triangleCount} * 3) {
    return;
  }
  Geometry_batcher &batcher = *driver->Batcher();
  uint8_t *out = batcher.Lock_Vertices(Geometry_batcher::ONE_TEXTURE, *request.material, vertexCount, triangleCount);
  if (out == nullptr) {
    return;
  }
  for (uint32_t i = 0; i < vertexCount; ++i) {
    const uint16_t point = request.pointIndices[i];
    const uint16_t normal = request.normalIndices[i];
    const uint16_t coordinate = request.textureCoordinateIndices[i];
    Batch_vertex vertex{};
    if (point < Rasteriser_driver::TRANSFORMED_VERTEX_CAPACITY && normal < request.colourCount &&
        coordinate < request.textureCoordinateCount) {
      const Vec4<float> &p = positions[point];
      const Vec2<float> &uv = request.textureCoordinates[coordinate];
      vertex = {p.x, p.y, p.z, p.w, request.vertexColours[normal].argb, specular(normal), uv.x, uv.y};
    }
    std::memcpy(out + size_t{i} * sizeof vertex, &vertex, sizeof vertex);
  }
  batcher.Append_Indices(Geometry_batcher::ONE_TEXTURE, triangles.first(size_t{triangleCount} * 3));
}

// Has the surface write its streams at the pool's stride straight into the
// batch; the vertex layout is the batch vertex's, with a second pair after it
// in the two-texture pool. Clipped, since nothing keeps a surface on screen.
void Gather_Surface(Rasteriser_driver &rasteriser, Cached_material &key, Flag_effect &surface, const uint32_t time,
                    const Matrix4x4_template<float> &worldToClip, const Geometry_batcher::Pool pool) {
  auto *driver = dynamic_cast<Driver *>(&rasteriser);
  if (driver == nullptr || driver->Batcher() == nullptr) {
    return;
  }
  Geometry_batcher &batcher = *driver->Batcher();
  const bool clipping = batcher.Clipping();
  batcher.Set_Clipping(true);
  uint8_t *out = batcher.Lock_Vertices(pool, key, surface.Vertex_Count(), surface.Triangle_Count());
  batcher.Set_Clipping(clipping);
  if (out == nullptr) {
    return;
  }
  // A batch holds fewer vertices than 16-bit indices can number.
  uint32_t base = 0;
  uint16_t *indices = batcher.Lock_Indices(pool, base);
  const uint32_t stride = batcher.Stride(pool);
  // Clip space: the viewport is the clipper's business.
  surface.Transform_Vertices(time, worldToClip, Viewport_record{}, out + offsetof(Batch_vertex, x), stride);
  surface.Light_Vertices(out + offsetof(Batch_vertex, diffuse), stride);
  const uint32_t noFog = 0xFF000000u;
  for (uint32_t i = 0; i < surface.Vertex_Count(); ++i) {
    std::memcpy(out + size_t{i} * stride + offsetof(Batch_vertex, specular), &noFog, sizeof noFog);
  }
  surface.Fill_Texture_Coords(out + offsetof(Batch_vertex, u), stride);
  if (pool == Geometry_batcher::TWO_TEXTURES) {
    surface.Fill_Sphere_Map_Coords(out + sizeof(Batch_vertex), stride);
  }
  surface.Fill_Indices(indices, static_cast<uint16_t>(base));
  batcher.Commit(pool);
}

uint32_t Scaled_Channel(const uint32_t colour, const uint32_t shift, const float factor) {
  return static_cast<uint32_t>(std::lround(static_cast<float>((colour >> shift) & 0xFFu) * factor)) << shift;
}

}  // namespace

void Gouraud_fogged_single_textured::Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request,
                                                    const uint32_t vertexCount,
                                                    const std::span<const uint16_t> triangles,
                                                    const uint32_t triangleCount) {
  Gather_Mesh_Part(driver, request, vertexCount, triangles, triangleCount,
                   [fog = request.fog](uint16_t) { return fog; });
}

std::span<const uint32_t> Gloss_mapping::Compute_Gloss(const Mesh_draw_request &request) {
  const uint32_t count = std::min<uint32_t>(request.colourCount, MAX_NORMALS);
  const Vec3<float> &l = request.lightDirection;
  const Vec3<float> &e = request.viewDirection;
  const uint32_t light = request.lightColour.argb;
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3<float> &n = request.normals[i];
    const float nl = 2.0f * n.Dot(l);
    const Vec3<float> r = {nl * n.x - l.x, nl * n.y - l.y, nl * n.z - l.z};
    const float facing = -r.Dot(e);
    uint32_t colour = 0;
    if (facing > 0.0f) {
      const float factor = facing * facing * facing;
      colour = Scaled_Channel(light, 16, factor) | Scaled_Channel(light, 8, factor) | Scaled_Channel(light, 0, factor);
    }
    glossColours[i] = colour | request.fog;
  }
  return {glossColours.data(), count};
}

void Gloss_mapping::Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request,
                                   const uint32_t vertexCount, const std::span<const uint16_t> triangles,
                                   const uint32_t triangleCount) {
  if (request.normals == nullptr) {
    return;
  }
  const std::span<const uint32_t> gloss = Compute_Gloss(request);
  Gather_Mesh_Part(driver, request, vertexCount, triangles, triangleCount,
                   [gloss, fog = request.fog](const uint16_t normal) { return normal < gloss.size() ? gloss[normal] : fog; });
}

void Spherical_map_renderer::Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface,
                                          const uint32_t time, const Matrix4x4_template<float> &worldToClip) {
  Gather_Surface(driver, key, surface, time, worldToClip, Geometry_batcher::TWO_TEXTURES);
}

void Simple_spherical_map::Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface,
                                        const uint32_t time, const Matrix4x4_template<float> &worldToClip) {
  Gather_Surface(driver, key, surface, time, worldToClip, Geometry_batcher::ONE_TEXTURE);
}

const char *Renderer_Name(const Rasteriser_material &material) {
  if (Is<Gouraud_fogged_single_textured>(material)) return "Gouraud_fogged_single_textured";
  if (Is<Gouraud_fogged_single_textured_water_surface>(material)) return "Gouraud_fogged_single_textured_water_surface";
  if (Is<Gouraud_fogged_single_textured_under_water>(material)) return "Gouraud_fogged_single_textured_under_water";
  if (Is<Dot3_bump_mapping>(material)) return "Dot3_bump_mapping";
  if (Is<Gloss_mapping>(material)) return "Gloss_mapping";
  if (Is<Shadow_map>(material)) return "Shadow_map";
  if (Is<Spherical_map_renderer>(material)) return "Spherical_map_renderer";
  if (Is<Simple_spherical_map>(material)) return "Simple_spherical_map";
  return "none";
}

}  // namespace DirectX_8::Renderers
