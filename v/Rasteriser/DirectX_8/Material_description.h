#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Cached_texture;
class Driver_dynamic_texture;

// One texture layer of a material.
struct Material_layer {
  // Bits of layer_flags.
  static constexpr uint32_t LIT = 0x01;                 // coloured by the vertex colour
  static constexpr uint32_t TEXTURED = 0x02;
  static constexpr uint32_t OWN_TEXTURE = 0x04;         // texture below instead of the name
  static constexpr uint32_t VERTEX_ALPHA = 0x08;        // alpha from the vertex colour
  static constexpr uint32_t MODULATE_ALPHA = 0x20;      // texture alpha times vertex alpha
  static constexpr uint32_t POINT_FILTER = 0x40;        // no filtering, no mip filter

  Cached_texture *texture = nullptr;                    // borrowed; used with OWN_TEXTURE
  Driver_dynamic_texture *dynamic_texture = nullptr;  // borrowed
  std::string name;
  uint32_t layer_flags = 0;
  uint32_t texture_kind = 0;  // mip kind of the load; 1: a height map
};

// What a material is made of; the factory reads it and keeps nothing of it.
class Material_description {
 public:
  // Bits of flags.
  static constexpr uint32_t TEXTURE_ALPHA = 0x01;
  static constexpr uint32_t DEPTH_WRITE = 0x02;
  static constexpr uint32_t DEPTH_TEST = 0x04;
  static constexpr uint32_t ALPHA_TEST = 0x08;
  static constexpr uint32_t FOG = 0x10;
  static constexpr uint32_t MIPMAPS = 0x20;
  static constexpr uint32_t DARKEN = 0x40;
  static constexpr uint32_t MAX_LAYERS = 8;

  uint32_t layer_count = 0;
  uint32_t flags = 0;
  std::vector<Material_layer> layers;
  std::string bump_map;
  std::string normal_map;
  std::string diffuse_map;
  std::string gloss_map;
  std::string bright_map;
  // The landscape shadow page whose texture shades the material; borrowed.
  Driver_dynamic_texture *static_shadows = nullptr;
  // The texture that supplies a sphere map; borrowed.
  Driver_dynamic_texture *texture_animator = nullptr;
  uint32_t under_water = 0;
  uint32_t water_surface = 0;
  uint32_t terrain_texture = 0;
  uint32_t bordered_textures = 0;
  uint32_t texture_size_class = 1;

  // Counting from 1; null beyond the layers.
  const Material_layer *Get_Layer(uint32_t n) const {
    return n >= 1 && n <= layers.size() ? &layers[n - 1] : nullptr;
  }
  // One layer with these flags, the flags and the layer count set.
  void Set_Layers(const Material_layer &layer, uint32_t newFlags) {
    layers = {layer};
    layer_count = 1;
    flags = newFlags;
  }
  void Set_Maps(const Material_layer &layer, uint32_t newFlags, const std::string &bump, const std::string &normal,
                const std::string &diffuse, const std::string &gloss, const std::string &bright) {
    Set_Layers(layer, newFlags);
    bump_map = bump;
    normal_map = normal;
    diffuse_map = diffuse;
    gloss_map = gloss;
    bright_map = bright;
  }
  // One textured layer of the file; flags depth write and test unless
  // depthOff, fog when asked.
  void Set_Single_Texture(const std::string &fileName, bool depthOff, bool fogOn);
  // False, nothing set, for ".mat" and ".material" files (in any case).
  bool From_File_Name(const std::string &fileName, bool depthOff, bool fogOn);
  // One layer showing the dynamic texture (its driver part, borrowed, with
  // its pixel layout and mipmaps flag): vertex alpha for the layouts that
  // carry alpha, mip-mapped when the texture is.
  void From_Dynamic_Texture(Driver_dynamic_texture *texture, uint32_t pixelLayout, bool mipmaps);
};
