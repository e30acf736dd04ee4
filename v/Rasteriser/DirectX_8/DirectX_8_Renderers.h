#pragma once

#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"

#include <cstdint>
#include <vector>

// The eight renderers the material factory chooses from. Their blocks come
// from the factory; what differs is how they compare and draw.
namespace DirectX_8::Renderers {

// Textured, Gouraud-shaded and fogged by the vertex's specular alpha: the
// renderer of every plain material.
class Gouraud_fogged_single_textured : public Material {
 public:
  using Material::Material;
  void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override;
  void Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request, uint32_t vertexCount,
                      std::span<const uint16_t> triangles, uint32_t triangleCount) override;
};

class Gouraud_fogged_single_textured_water_surface : public Gouraud_fogged_single_textured {
 public:
  using Gouraud_fogged_single_textured::Gouraud_fogged_single_textured;
  // The whole texture once over every tile.
  void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override;
  bool Same_State(const Rasteriser_material &other) const override { return Same_Class_And_State(other); }
};

// The layers, then the under-water tint blended over them.
class Gouraud_fogged_single_textured_under_water : public Gouraud_fogged_single_textured {
 public:
  using Gouraud_fogged_single_textured::Gouraud_fogged_single_textured;
  // Coloured by the landscape's under-water colours of each corner.
  void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override;
  bool Same_State(const Rasteriser_material &other) const override { return Same_Class_And_State(other); }
};

// A normal map dotted with the light vector in the vertex colour, times the
// diffuse map.
class Dot3_bump_mapping : public Material {
 public:
  using Material::Material;
  // The corners' light vectors from the landscape's driver data, scaled by
  // their light.
  void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override;
};

// The base texture, then the gloss map added with the reflected light.
class Gloss_mapping : public Material {
 public:
  // As many normals as a mesh level may have.
  static constexpr uint32_t MAX_NORMALS = 7000;

  Gloss_mapping(const Render_state_block &first, const Render_state_block &second)
      : Material(first, second), glossColours(MAX_NORMALS) {}
  bool Same_State(const Rasteriser_material &other) const override { return Same_Class_And_State(other); }
  // As the plain renderer, the specular colour being the gloss of the
  // vertex's normal with the fog bits; normals beyond the scratch get none.
  void Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request, uint32_t vertexCount,
                      std::span<const uint16_t> triangles, uint32_t triangleCount) override;
  // The gloss colour of each normal of the request, fog bits included.
  std::span<const uint32_t> Compute_Gloss(const Mesh_draw_request &request);

 protected:
  std::vector<uint32_t> glossColours;
};

// The landscape's shadow page darkening what lies under it.
class Shadow_map : public Material {
 public:
  using Material::Material;
  // Each tile over its own texels of its lighting page.
  void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override;
};

// The base texture, then a sphere map from a dynamic texture added over it.
class Spherical_map_renderer : public Material {
 public:
  using Material::Material;
  bool Same_State(const Rasteriser_material &other) const override { return Same_Class_And_State(other); }
  void Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface, uint32_t time,
                    const Matrix4x4_template<float> &worldToClip) override;
};

// The base texture alone, for devices of one texture stage.
class Simple_spherical_map : public Material {
 public:
  using Material::Material;
  bool Same_State(const Rasteriser_material &other) const override { return Same_Class_And_State(other); }
  void Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface, uint32_t time,
                    const Matrix4x4_template<float> &worldToClip) override;
};

// The class name of the renderer a material is, for tools and reports;
// "none" for a material of no renderer class here.
const char *Renderer_Name(const Rasteriser_material &material);

}  // namespace DirectX_8::Renderers
