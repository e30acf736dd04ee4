#pragma once

#include "core/Box.h"
#include "core/Matrix3x4_template.h"
#include "core/Sphere.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "v/Structures/Attachment_point_factory.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Animation_cache;
class Cached_material;
class Material_cache;
class Model_file_reader;

// A material as the mesh file names it. Materials are made from these by the
// material cache; the mesh keeps what the file says.
struct Mesh_material {
  // 0 textured, 1 textured with alpha testing, 2 to 4 untextured.
  uint8_t kind = 0;
  // As stored, also for the untextured kinds, which ignore it.
  std::string name;
  // The texture folder joined with the name; empty for the untextured kinds.
  std::string baseName;
  bool alphaTest = false;
  // Taken from the display's material cache (one reference) when the mesh
  // is loaded where it can be drawn; none on a windowless server.
  Cached_material *material = nullptr;
};

// One vertex is the triple at one position of the three arrays.
struct Mesh_vertex_list {
  std::vector<uint16_t> points;
  std::vector<uint16_t> normals;
  std::vector<uint16_t> textureCoordinates;
};

struct Mesh_face_group {
  uint16_t material = 0;
  // How many leading vertices of the group's vertex list the level uses.
  uint16_t vertexCount = 0;
  std::vector<std::array<uint16_t, 3>> faces;
};

// A level of detail uses the first pointCount points, the first normalCount
// normals and, per vertex list, the first vertexCount vertices of the mesh.
struct Mesh_level {
  float threshold = 0.0f;
  uint16_t pointCount = 0;
  uint16_t normalCount = 0;
  uint16_t reserved = 0;
  // One per vertex list, in vertex-list order.
  std::vector<Mesh_face_group> groups;
};

// One model as a ".Mesh3" file holds it: points, one-byte normal codes,
// texture coordinates, vertex lists, levels of detail and attachment points.
// Every count and index is checked against the others when read, so code
// that walks a level may trust them.
class Mesh {
 public:
  static constexpr uint32_t MAGIC = 0x6873654D;  // "Mesh"
  static constexpr uint32_t VERSION = 3;
  // The draw buffers hold this many points and normals; a level using more
  // could not be drawn.
  static constexpr uint32_t MAX_LEVEL_ENTRIES = 7000;

  Mesh() = default;
  Mesh(const Mesh &) = delete;
  Mesh &operator=(const Mesh &) = delete;

  // Reads a whole file. Tag ids and attachment models come from the cache.
  // On failure the models taken are given back, the mesh keeps what was read
  // and Get_Error says why (empty for a wrong magic, version or normal block).
  bool Read(std::span<const uint8_t> bytes, Animation_cache &cache, const std::string &textureFolder,
            uint32_t textureSizeClass);
  // Empties the mesh, opens path through the game's file manager and reads
  // it; a failure leaves the mesh empty.
  bool Load_File(Animation_cache &cache, const std::string &path, const std::string &textureFolder,
                 uint32_t textureSizeClass);
  // Drops every block; attachment models must have been released.
  void Clear();
  // Gives back the attachment points' models.
  void Release_Resources(Animation_cache &cache);
  // Takes the material of every record from the cache: the textured kinds
  // by their base name and the mesh's size class, the others untextured.
  // A texture that cannot be made leaves that record without a material.
  void Fetch_Materials(Material_cache &cache);
  // Gives every record's material back to the cache it came from.
  void Release_Materials(Material_cache &cache);
  // How far apart two meshes are in material state: twice the difference of
  // their vertex-list counts, plus one per face group of the shared first
  // level whose materials differ. 0 for meshes drawn with the same states.
  uint32_t Material_Distance(const Mesh &other) const;
  // The still triangles of the level chosen for the distance measure, each
  // as its three corners under the matrix; faces too thin to cast anything
  // are left out. For the landscape's static shadows.
  void Shadow_Outline(std::vector<std::array<Vec3<float>, 3>> &out, float distance,
                      const Matrix3x4_template<float> &matrix) const;
  // Indices of the attachment points of that tag id, in mesh order.
  std::vector<uint32_t> Attachment_Points_With_Tag(uint32_t tagId) const;
  const std::string &Get_Error() const { return error; }

  uint32_t reserved = 0;
  std::vector<Vec3<float>> points;
  Sphere sphere{};
  std::vector<uint32_t> pointRemap;
  // Of all points, computed after reading.
  Box box{};
  uint32_t normalCount = 0;
  std::vector<uint8_t> normalCodes;  // one per normal, indices into Normal_Palette
  std::vector<uint32_t> normalRemap;
  std::vector<Mesh_material> materials;
  uint32_t textureSizeClass = 0;
  std::vector<std::vector<Vec2<float>>> textureCoordinateSets;
  std::vector<Mesh_vertex_list> vertexLists;
  std::vector<Mesh_level> levels;
  std::vector<std::unique_ptr<Attachment_point_factory::Manufacturer>> attachmentPoints;

 private:
  bool Fail(const char *message);
  bool Read_Attachment_Points(Model_file_reader &reader, Animation_cache &cache, const std::string &textureFolder);
  bool Read_Points(Model_file_reader &reader);
  bool Read_Materials(Model_file_reader &reader, const std::string &textureFolder);
  bool Read_Texture_Coordinates(Model_file_reader &reader);
  bool Read_Vertex_Lists(Model_file_reader &reader);
  bool Read_Levels(Model_file_reader &reader);
  bool Read_Face_Group(Model_file_reader &reader, const Mesh_vertex_list &list, Mesh_face_group &group);
  bool Read_Normals(Model_file_reader &reader);

  std::string error;
};
