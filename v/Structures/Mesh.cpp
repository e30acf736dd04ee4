/*
 * Parses a model from a span of bytes into the mesh's arrays, block by block in file order.
 * Load_File empties the mesh, opens the file and hands its bytes to Read, which moves one reader
 * through the attachment, point, material, texture coordinate, vertex list, level and normal
 * blocks. Later blocks are checked against the counts of earlier ones, so the order matters for
 * validation as well as for position. Display materials are fetched in a separate step from the
 * records read here. Attachment models and materials are given back through separate release
 * methods, each needing the cache concerned.
 */
#include "v/Structures/Mesh.h"

#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"
#include "v/Structures/Cache_name.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Model_file_reader.h"

#include <algorithm>

namespace {

constexpr int32_t MESH_LOG_CHANNEL = 10;

// The smallest attachment record: a three-character tag, the rest key and an
// empty model path.
constexpr uint64_t SMALLEST_ATTACHMENT_RECORD = 4 + 29 + 1;

V_Logging::QV_Trace &Log() { return *V_Logging::Channel(MESH_LOG_CHANNEL); }

// Reads a 16-bit count and that many 16-bit indices, widened to 32 bits. Each must be below limit:
// with 8 points, 0 to 7 pass and 8 fails. An empty remap is accepted, even with a limit of 0.
bool Read_Remap(Model_file_reader &reader, std::vector<uint32_t> &remap, const uint32_t limit) {
  const uint16_t count = reader.U16();
  if (!reader.Holds(2, count)) {
    return false;
  }
  remap.resize(count);
  for (uint32_t &entry : remap) {
    entry = reader.U16();
    if (entry >= limit) {
      return false;
    }
  }
  return !reader.Failed();
}

}  // namespace

// Returns false so that a reader can fail in one statement. An empty message is stored but not
// logged, which lets Load_File put in its own text with the path.
bool Mesh::Fail(const char *const message) {
  error = message;
  if (!error.empty()) {
    Engine_Log_Printf(Log(), "%s", message);
  }
  return false;
}

// Expects an empty mesh: material records, vertex entries and attachment points are appended to
// what is there. Load_File ensures this by calling Clear first.
bool Mesh::Read(const std::span<const uint8_t> bytes, Animation_cache &cache, const std::string &textureFolder,
                const uint32_t sizeClass) {
  error.clear();
  Model_file_reader reader(bytes);
  const uint32_t magic = reader.U32();
  const uint32_t version = reader.U32();
  reserved = reader.U32();
  if (reader.Failed() || magic != MAGIC || version != VERSION) {
    return Fail("");
  }
  textureSizeClass = sizeClass;
  // No release is needed on this path, as the method has already given back the models it took.
  if (!Read_Attachment_Points(reader, cache, textureFolder)) {
    return false;
  }
  // The chain stops at the first block that fails. Vertex lists need the point, normal and
  // coordinate counts, and levels need the vertex lists and materials, so the calls cannot be
  // reordered.
  const bool read = Read_Points(reader) && Read_Materials(reader, textureFolder) && Read_Texture_Coordinates(reader) &&
                    Read_Vertex_Lists(reader) && Read_Levels(reader) && Read_Normals(reader);
  if (!read) {
    Release_Resources(cache);
  }
  return read;
}

bool Mesh::Read_Attachment_Points(Model_file_reader &reader, Animation_cache &cache,
                                  const std::string &textureFolder) {
  const uint16_t count = reader.U16();
  // Tests the count against the smallest possible record, 34 bytes, before reserving: 10 points
  // need at least 340 bytes.
  if (reader.Holds(SMALLEST_ATTACHMENT_RECORD, count)) {
    attachmentPoints.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      std::string refusal;
      auto manufacturer = Attachment_point_factory::Read_Manufacturer(reader, cache, textureFolder, refusal);
      if (manufacturer == nullptr) {
        if (!refusal.empty()) {
          Engine_Log_Printf(Log(), "%s", refusal.c_str());
        }
        // Leaving early makes the size differ from count, which leads to the shared failure path
        // below.
        break;
      }
      attachmentPoints.push_back(std::move(manufacturer));
    }
    if (attachmentPoints.size() == count) {
      return true;
    }
  }
  // The models are released while the list still names them; clearing first would lose track of
  // them.
  Release_Resources(cache);
  attachmentPoints.clear();
  // An error about nesting from the cache is more exact than the general message, so it takes
  // precedence.
  if (!cache.Nesting_Error().empty()) {
    error = cache.Nesting_Error();
    return false;
  }
  return Fail("Failed during load of attachment point block\n");
}

bool Mesh::Read_Points(Model_file_reader &reader) {
  const uint16_t count = reader.U16();
  if (reader.Holds(12, count)) {
    points.resize(count);
    for (Vec3<float> &point : points) {
      // Braces evaluate their items from left to right, so x, y and z are read in file order;
      // function arguments in parentheses would not promise that.
      point = {reader.F32(), reader.F32(), reader.F32()};
    }
  }
  sphere.centre = {reader.F32(), reader.F32(), reader.F32()};
  sphere.radius = reader.F32();
  // Animations place their values through the remap, so every entry must
  // name a point of the mesh.
  if (reader.Failed() || !Read_Remap(reader, pointRemap, static_cast<uint32_t>(points.size()))) {
    return Fail("Failed during load of the points block\n");
  }
  Box_From_Points(box, points.data(), static_cast<uint32_t>(points.size()));
  // The normal codes come at the very end of the file, but their count is needed here already, to
  // check the vertex lists and levels in between.
  normalCount = reader.U16();
  const uint32_t smoothingCount = reader.U32();
  // The smoothing groups, two bytes each, are stepped over and not kept.
  reader.Skip(2, smoothingCount);
  if (reader.Failed()) {
    return Fail("Failed during load of the smoothing groups\n");
  }
  return true;
}

bool Mesh::Read_Materials(Model_file_reader &reader, const std::string &textureFolder) {
  const uint16_t count = reader.U16();
  for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
    Mesh_material material;
    material.kind = reader.U8();
    material.name = reader.String();
    if (material.kind > 4) {
      return Fail("Failed during load of the materials\n");
    }
    // Kinds 2 to 4 keep an empty baseName and no alpha test, which later makes Fetch_Materials ask
    // for an untextured material.
    if (material.kind <= 1) {
      material.baseName = Join_Game_Path(textureFolder, material.name);
      material.alphaTest = material.kind == 1;
    }
    materials.push_back(std::move(material));
  }
  if (reader.Failed()) {
    return Fail("Failed during load of the materials\n");
  }
  return true;
}

bool Mesh::Read_Texture_Coordinates(Model_file_reader &reader) {
  const uint32_t setCount = reader.U32();
  // Each set takes at least the two bytes of its own count, which bounds the 32-bit setCount
  // before anything is allocated.
  if (reader.Holds(2, setCount)) {
    textureCoordinateSets.resize(setCount);
    for (std::vector<Vec2<float>> &set : textureCoordinateSets) {
      const uint16_t count = reader.U16();
      if (!reader.Holds(8, count)) {
        break;
      }
      set.resize(count);
      for (Vec2<float> &pair : set) {
        pair = {reader.F32(), reader.F32()};
      }
    }
  }
  if (reader.Failed()) {
    return Fail("Failed during load of the texturue coordinates\n");
  }
  return true;
}

bool Mesh::Read_Vertex_Lists(Model_file_reader &reader) {
  // A vertex's texture coordinate must exist in every set, since any set may
  // be the one drawn.
  uint32_t coordinateLimit = 0;
  // The limit is the size of the smallest set: sets of 40 and 32 pairs give 32. Without sets it
  // stays 0, so a list that has vertices is refused and only empty lists pass.
  if (!textureCoordinateSets.empty()) {
    coordinateLimit = UINT32_MAX;
    for (const std::vector<Vec2<float>> &set : textureCoordinateSets) {
      coordinateLimit = std::min(coordinateLimit, static_cast<uint32_t>(set.size()));
    }
  }
  const uint32_t listCount = reader.U32();
  bool valid = reader.Holds(2, listCount);
  if (valid) {
    vertexLists.resize(listCount);
  }
  for (size_t l = 0; valid && l < vertexLists.size(); ++l) {
    Mesh_vertex_list &list = vertexLists[l];
    const uint16_t count = reader.U16();
    valid = reader.Holds(6, count);
    for (uint32_t i = 0; valid && i < count; ++i) {
      const uint16_t point = reader.U16();
      const uint16_t normal = reader.U16();
      const uint16_t coordinate = reader.U16();
      // The entry is stored even when invalid; the loop then ends and the whole read fails.
      valid = point < points.size() && normal < normalCount && coordinate < coordinateLimit;
      list.points.push_back(point);
      list.normals.push_back(normal);
      list.textureCoordinates.push_back(coordinate);
    }
  }
  if (!valid || reader.Failed()) {
    return Fail("Failed during load of the vertex list(s)\n");
  }
  return true;
}

bool Mesh::Read_Levels(Model_file_reader &reader) {
  const uint32_t levelCount = reader.U32();
  // Drawing always picks a level, so a mesh needs one at least.
  bool valid = levelCount > 0 && reader.Holds(10, levelCount);
  // The 10 bytes are a level's fixed part: three 16-bit values and one float. The face groups
  // follow it.
  if (valid) {
    levels.resize(levelCount);
  }
  for (size_t l = 0; valid && l < levels.size(); ++l) {
    Mesh_level &level = levels[l];
    level.pointCount = reader.U16();
    level.normalCount = reader.U16();
    level.reserved = reader.U16();
    level.threshold = reader.F32();
    // Both counts are leading parts of the mesh's arrays, so they may equal the full size but not
    // exceed it.
    valid = level.pointCount <= points.size() && level.normalCount <= normalCount &&
            level.pointCount <= MAX_LEVEL_ENTRIES && level.normalCount <= MAX_LEVEL_ENTRIES;
    // A level has no group count of its own; the file holds one group per vertex list, and group g
    // belongs to list g.
    level.groups.resize(vertexLists.size());
    for (size_t g = 0; valid && g < vertexLists.size(); ++g) {
      valid = Read_Face_Group(reader, vertexLists[g], level.groups[g]);
    }
  }
  if (!valid || reader.Failed()) {
    return Fail("Failed during load of the polygon list(s)\n");
  }
  return true;
}

// Reads one group and checks it against its vertex list. A group without faces may carry a
// material index beyond the records, so code using the index must allow for that, as
// Material_Distance does.
bool Mesh::Read_Face_Group(Model_file_reader &reader, const Mesh_vertex_list &list, Mesh_face_group &group) {
  const uint16_t faceCount = reader.U16();
  group.vertexCount = reader.U16();
  group.material = reader.U16();
  if (!reader.Holds(6, faceCount) || group.vertexCount > list.points.size() ||
      (faceCount > 0 && group.material >= materials.size())) {
    return false;
  }
  group.faces.resize(faceCount);
  for (std::array<uint16_t, 3> &face : group.faces) {
    for (uint16_t &corner : face) {
      corner = reader.U16();
      // Corners index the leading vertexCount vertices, not the whole list: with vertexCount 12 in
      // a list of 30, corner 12 is refused.
      if (corner >= group.vertexCount) {
        return false;
      }
    }
  }
  return true;
}

bool Mesh::Read_Normals(Model_file_reader &reader) {
  if (!reader.Holds(1, normalCount)) {
    return Fail("");
  }
  normalCodes.resize(normalCount);
  for (uint8_t &code : normalCodes) {
    code = reader.U8();
  }
  if (!Read_Remap(reader, normalRemap, normalCount)) {
    return Fail("");
  }
  return true;
}

bool Mesh::Load_File(Animation_cache &cache, const std::string &path, const std::string &textureFolder,
                     const uint32_t sizeClass) {
  // Release comes before Clear because it walks the attachment points that Clear removes.
  Release_Resources(cache);
  Clear();
  Random_access_file file;
  if (!file.Open(Ansi_To_Wide(path), false)) {
    Engine_Log_Printf(Log(), "Failed to find '%s'\n", path.c_str());
    error = "Failed to find '" + path + "'\n";
    return false;
  }
  if (!Read(file.Get_Data(), cache, textureFolder, sizeClass)) {
    Engine_Log_Printf(Log(), "Failed during load '%s'\n", path.c_str());
    // Keeps a more exact reason from Read and fills in a general one only where Read left none,
    // such as for a wrong version.
    if (error.empty()) {
      error = "Failed during load '" + path + "'\n";
    }
    // Clear leaves the error text alone, so Get_Error still answers after the failure.
    Clear();
    return false;
  }
  Engine_Log_Printf(*V_Logging::Channel(9), "%s\n", path.c_str());
  return true;
}

void Mesh::Clear() {
  reserved = 0;
  points.clear();
  sphere = {};
  pointRemap.clear();
  box = {};
  normalCount = 0;
  normalCodes.clear();
  normalRemap.clear();
  materials.clear();
  textureCoordinateSets.clear();
  vertexLists.clear();
  levels.clear();
  attachmentPoints.clear();
}

void Mesh::Release_Resources(Animation_cache &cache) {
  for (const auto &manufacturer : attachmentPoints) {
    Attachment_point_factory::Release_Model(*manufacturer, cache);
  }
}

void Mesh::Fetch_Materials(Material_cache &cache) {
  for (Mesh_material &record : materials) {
    // Skipping records that already have a material keeps a second call from taking another
    // reference.
    if (record.material == nullptr) {
      // Models are drawn fogged and mip-mapped, with depth; the empty base
      // name of the untextured kinds gives an untextured material.
      record.material = cache.Get_By_Base_Name(record.baseName, record.alphaTest, false, true, true, nullptr, 0, 0,
                                               0, nullptr, textureSizeClass);
    }
  }
}

void Mesh::Release_Materials(Material_cache &cache) {
  for (auto record = materials.rbegin(); record != materials.rend(); ++record) {
    cache.Release(record->material);
  }
}

std::vector<uint32_t> Mesh::Attachment_Points_With_Tag(const uint32_t tagId) const {
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < attachmentPoints.size(); ++i) {
    if (attachmentPoints[i]->tagId == tagId) {
      indices.push_back(i);
    }
  }
  return indices;
}

// Compares base names and flags, not fetched materials, so it also works on meshes that were never
// given any.
uint32_t Mesh::Material_Distance(const Mesh &other) const {
  const size_t p = vertexLists.size();
  const size_t q = other.vertexLists.size();
  const size_t shared = std::min(p, q);
  // The bracket is the difference of the two counts: 3 and 5 lists share 3, giving 2 * (8 - 6) =
  // 4. Differing groups among the shared 3 can add up to 3 more.
  uint32_t distance = static_cast<uint32_t>(2 * (p + q - 2 * shared));
  if (levels.empty() || other.levels.empty()) {
    return distance;
  }
  const std::vector<Mesh_face_group> &mine = levels[0].groups;
  const std::vector<Mesh_face_group> &theirs = other.levels[0].groups;
  const auto material_of = [](const Mesh &mesh, const Mesh_face_group &group) -> const Mesh_material * {
    return group.material < mesh.materials.size() ? &mesh.materials[group.material] : nullptr;
  };
  for (size_t i = 0; i < std::min({shared, mine.size(), theirs.size()}); ++i) {
    const Mesh_material *a = material_of(*this, mine[i]);
    const Mesh_material *b = material_of(other, theirs[i]);
    // A group whose index names no record counts as different, even when both sides lack one.
    const bool same = a != nullptr && b != nullptr && a->kind == b->kind && a->baseName == b->baseName &&
                      a->alphaTest == b->alphaTest;
    distance += same ? 0 : 1;
  }
  return distance;
}
