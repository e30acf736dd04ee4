/*
 * Collects a mesh's triangles, placed by the given matrix, at the level drawing would choose for
 * the same distance measure. Points are transformed once, gathered per face group through its
 * vertex list, and appended as triangles to the caller's vector, which is not cleared.
 */
#include "core/Vec3_Arithmetic.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_draw.h"

#include <cmath>

namespace {

bool Finite_Point(const Vec3<float> &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Mesh::Shadow_Outline(std::vector<std::array<Vec3<float>, 3>> &out, const float distance,
                          const Matrix3x4_template<float> &matrix) const {
  if (levels.empty()) {
    return;
  }
  const Mesh_level &level = levels[Mesh_draw::Choose_Level(*this, distance)];
  const size_t pointCount = std::min<size_t>(level.pointCount, points.size());
  std::vector<Vec3<float>> placed(pointCount);
  for (size_t i = 0; i < pointCount; ++i) {
    Matrix3x4_Transform_Point(placed[i], matrix, points[i]);
  }
  std::vector<Vec3<float>> gathered;
  for (size_t g = 0; g < level.groups.size() && g < vertexLists.size(); ++g) {
    const Mesh_face_group &group = level.groups[g];
    const Mesh_vertex_list &list = vertexLists[g];
    // Corners that can't be resolved stay NaN, so the finite test below drops their faces.
    gathered.assign(group.vertexCount, Vec3<float>{NAN, NAN, NAN});
    for (size_t v = 0; v < gathered.size() && v < list.points.size(); ++v) {
      if (list.points[v] < placed.size()) {
        gathered[v] = placed[list.points[v]];
      }
    }
    for (const std::array<uint16_t, 3> &face : group.faces) {
      if (face[0] >= gathered.size() || face[1] >= gathered.size() || face[2] >= gathered.size()) {
        continue;
      }
      const Vec3<float> &a = gathered[face[0]];
      const Vec3<float> edge1 = Vec3_Subtract(gathered[face[1]], a);
      const Vec3<float> edge2 = Vec3_Subtract(gathered[face[2]], a);
      // Zero or equal edges mean that two corners coincide, and such a triangle encloses no area.
      if (Finite_Point(a) && Finite_Point(edge1) && Finite_Point(edge2) && edge1 != Vec3<float>::Zero &&
          edge2 != Vec3<float>::Zero && edge1 != edge2) {
        out.push_back({a, gathered[face[1]], gathered[face[2]]});
      }
    }
  }
}
