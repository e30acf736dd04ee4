#pragma once

#include "v/Structures/Animation_cache.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scene_fixtures {

// A still model made in memory: a mesh of one box, with one vertex list per
// material name, and its resource. Nothing here goes through the caches.
class Still_model {
 public:
  explicit Still_model(const std::vector<std::string> &materials, const uint32_t serial,
                       const Box &box = {{-1.0f, 0.0f, -2.0f}, {2.0f, 3.0f, 4.0f}}) {
    handle.mesh = std::make_unique<Mesh>();
    handle.serial = serial;
    Mesh &mesh = *handle.mesh;
    mesh.box = box;
    mesh.sphere = {{box.corner.x + box.size.x / 2, box.corner.y + box.size.y / 2, box.corner.z + box.size.z / 2},
                   std::sqrt(box.size.x * box.size.x + box.size.y * box.size.y + box.size.z * box.size.z) / 2};
    Mesh_level level;
    for (size_t i = 0; i < materials.size(); ++i) {
      mesh.materials.push_back({0, materials[i], "Textures\\" + materials[i], false});
      mesh.vertexLists.emplace_back();
      Mesh_face_group group;
      group.material = static_cast<uint16_t>(i);
      level.groups.push_back(group);
    }
    mesh.levels.push_back(level);
    resource.bundle = std::make_unique<Animation_bundle>();
    resource.bundle->mesh = &handle;
  }

  Animation_resource *Resource() { return &resource; }
  Mesh &Get() { return *handle.mesh; }

 private:
  Mesh_handle handle;
  Animation_resource resource;
};

// Ground over x and z from 0 to 100 rising along x by slope, with a height
// grid of tiles of five units, an offset into grid space, unexplored tiles
// and a record of the shadows baked into it.
class Fake_ground : public Ground_heights {
 public:
  struct Shadow {
    bool added;
    Vec3<float> place;
  };

  bool Contains(const float x, const float z) const override { return x >= 0 && x < 100 && z >= 0 && z < 100; }
  float Height_At(const float x, const float) const override { return x * slope; }
  bool Tile_At(const float x, const float z, uint16_t &column, uint16_t &row) const override {
    if (!Contains(x, z)) {
      return false;
    }
    column = static_cast<uint16_t>(std::floor(x * 0.2f));
    row = static_cast<uint16_t>(std::floor(z * 0.2f));
    return true;
  }
  // Grid heights of their own, so that a test sees which were read.
  float Vertex_Height(const uint32_t column, const uint32_t row) const override {
    return static_cast<float>(column) * 10.0f + static_cast<float>(row);
  }
  Vec2<float> Grid_Offset() const override { return {10.0f, 10.0f}; }
  bool Explored(const int32_t column, const int32_t row) const override {
    return !(column == hiddenColumn && row == hiddenRow);
  }
  void Add_Object_Shadow(const Mesh &, const Matrix3x4_template<float> &matrix) override {
    shadows.push_back({true, {matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]}});
  }
  void Remove_Object_Shadow(const Mesh &, const Matrix3x4_template<float> &matrix) override {
    shadows.push_back({false, {matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]}});
  }

  float slope = 0.0f;
  int32_t hiddenColumn = -100;
  int32_t hiddenRow = -100;
  std::vector<Shadow> shadows;
};

}  // namespace scene_fixtures
