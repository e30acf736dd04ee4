/*
 * Builds a mesh out of boxes, cylinders, cones and spheres, and bakes its animations by moving the
 * mesh's points. Each part's unit triangles are scaled and placed, turned to face outwards and
 * appended, so points, vertices, normals and faces lie in part order; the distant level relies on
 * this, being the leading stretch of those lists. Build_Mesh has to run first, since
 * Build_Animation reads the mesh's points, normals and box. The tremble of the idle comes from a
 * fixed seed, so equal input gives equal output.
 */
#include "tools/qvgen/Model_Builder.h"

#include "core/Lcg_Random.h"
#include "clientserver/Player_Colour_Table.h"
#include "core/Normal_Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float BUILDER_PI = std::numbers::pi_v<float>;
// Round shapes are made of this many sides.
constexpr uint32_t SIDES = 8;

using Builder_Triangle = std::array<Vec3<float>, 3>;

Vec3<float> Add(const Vec3<float> &a, const Vec3<float> &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3<float> Sub(const Vec3<float> &a, const Vec3<float> &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3<float> Cross(const Vec3<float> &a, const Vec3<float> &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A point of the unit shape (within -0.5 .. 0.5) placed by the part.
Vec3<float> Place(const Model_Recipe::Part &part, const Vec3<float> &unit) {
  return {part.centre.x + unit.x * part.size.x, part.centre.y + unit.y * part.size.y,
          part.centre.z + unit.z * part.size.z};
}

// The index wraps, so step 8 is exactly step 0. At the angle of a full turn the floats would
// differ slightly, and Point_Index, which looks for equal points, would leave doubled points along
// a seam.
Vec3<float> Ring(const uint32_t i, const float y, const float radius) {
  const float a = 2.0f * BUILDER_PI * static_cast<float>(i % SIDES) / SIDES;
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

std::vector<Builder_Triangle> Box_Triangles() {
  std::vector<Builder_Triangle> out;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-h, h}) {
      Vec3<float> c[4];
      for (int k = 0; k < 4; ++k) {
        // The four corners go round the face: (-, -), (+, -), (+, +), (-, +), so that c[0] and
        // c[2] are the diagonal both triangles share. Opposite sides get the same order; Add_Part
        // turns the triangles that face inwards.
        const float u = (k == 1 || k == 2) ? h : -h;
        const float v = k >= 2 ? h : -h;
        const float values[3][3] = {{side, u, v}, {u, side, v}, {u, v, side}};
        c[k] = {values[axis][0], values[axis][1], values[axis][2]};
      }
      out.push_back({c[0], c[1], c[2]});
      out.push_back({c[0], c[2], c[3]});
    }
  }
  return out;
}

std::vector<Builder_Triangle> Round_Triangles(const float topRadius) {
  std::vector<Builder_Triangle> out;
  const Vec3<float> bottom = {0, -0.5f, 0};
  const Vec3<float> top = {0, 0.5f, 0};
  for (uint32_t i = 0; i < SIDES; ++i) {
    const Vec3<float> b0 = Ring(i, -0.5f, 0.5f);
    const Vec3<float> b1 = Ring(i + 1, -0.5f, 0.5f);
    out.push_back({bottom, b1, b0});
    // This is the cone: a top ring of radius 0 would give triangles without area, which have no
    // normal. One side triangle per step and no lid make 16 triangles in all, against 32 for the
    // cylinder.
    if (topRadius == 0.0f) {
      out.push_back({b0, b1, top});
      continue;
    }
    const Vec3<float> t0 = Ring(i, 0.5f, topRadius);
    const Vec3<float> t1 = Ring(i + 1, 0.5f, topRadius);
    out.push_back({b0, b1, t1});
    out.push_back({b0, t1, t0});
    out.push_back({top, t0, t1});
  }
  return out;
}

std::vector<Builder_Triangle> Sphere_Triangles() {
  constexpr uint32_t BANDS = 4;
  const auto at = [](const uint32_t band, const uint32_t i) {
    const float polar = BUILDER_PI * static_cast<float>(band) / BANDS;
    const Vec3<float> ring = Ring(i, 0.0f, 0.5f * std::sin(polar));
    return Vec3<float>{ring.x, -0.5f * std::cos(polar), ring.z};
  };
  std::vector<Builder_Triangle> out;
  for (uint32_t band = 0; band < BANDS; ++band) {
    for (uint32_t i = 0; i < SIDES; ++i) {
      const Vec3<float> a = at(band, i);
      const Vec3<float> b = at(band, i + 1);
      const Vec3<float> c = at(band + 1, i);
      const Vec3<float> d = at(band + 1, i + 1);
      // Bands run from the bottom pole to the top one. At a pole the ring shrinks to a point, so
      // one triangle of each quad would have no area and is left out, which makes 8 + 16 + 16 + 8
      // = 48 triangles.
      if (band > 0) {
        out.push_back({a, b, d});
      }
      if (band + 1 < BANDS) {
        out.push_back({a, d, c});
      }
    }
  }
  return out;
}

std::vector<Builder_Triangle> Unit_Triangles(const Model_Recipe::Shape shape) {
  switch (shape) {
    case Model_Recipe::Shape::BOX:
      return Box_Triangles();
    case Model_Recipe::Shape::CYLINDER:
      return Round_Triangles(0.5f);
    case Model_Recipe::Shape::CONE:
      return Round_Triangles(0.0f);
    case Model_Recipe::Shape::SPHERE:
      return Sphere_Triangles();
  }
  return {};
}

// Finds a point equal to p or adds it. The search starts at the part's first point, so corners are
// shared within a part while parts that touch keep points of their own. Indices have 16 bits,
// which limits a mesh to 65536 points.
uint16_t Point_Index(Mesh &mesh, const Vec3<float> &p, const size_t partStart) {
  for (size_t i = partStart; i < mesh.points.size(); ++i) {
    if (mesh.points[i] == p) {
      return static_cast<uint16_t>(i);
    }
  }
  mesh.points.push_back(p);
  return static_cast<uint16_t>(mesh.points.size() - 1);
}

// Appends one part: its points, one normal per face, one vertex per corner.
void Add_Part(Mesh &mesh, const Model_Recipe::Part &part, std::vector<std::array<uint16_t, 3>> &faces) {
  Mesh_vertex_list &list = mesh.vertexLists[0];
  const size_t partStart = mesh.points.size();
  for (Builder_Triangle triangle : Unit_Triangles(part.shape)) {
    Vec3<float> corners[3];
    for (int k = 0; k < 3; ++k) {
      corners[k] = Place(part, triangle[k]);
    }
    Vec3<float> normal = Cross(Sub(corners[1], corners[0]), Sub(corners[2], corners[0])).Normalised();
    const Vec3<float> middle = Add(Add(corners[0], corners[1]), corners[2]).Scaled(1.0f / 3.0f);
    // The shapes are convex around their centre, so a normal against the line from the centre to
    // the face points inwards. On a unit box the face at x = -0.5 first gets the normal (1, 0, 0),
    // whose dot product with that line is -0.5. Swapping two corners reverses the winding to match
    // the flipped normal.
    if (normal.Dot(Sub(middle, part.centre)) < 0.0f) {
      std::swap(corners[1], corners[2]);
      normal = normal.Scaled(-1.0f);
    }
    const uint16_t normalIndex = static_cast<uint16_t>(mesh.normalCodes.size());
    mesh.normalCodes.push_back(Model_Builder::Nearest_Normal(normal));
    std::array<uint16_t, 3> face{};
    for (int k = 0; k < 3; ++k) {
      // Faces do not share vertices, since each has its own normal: a box has 8 points but 12
      // normals and 36 vertices.
      face[k] = static_cast<uint16_t>(list.points.size());
      list.points.push_back(Point_Index(mesh, corners[k], partStart));
      list.normals.push_back(normalIndex);
      list.textureCoordinates.push_back(static_cast<uint16_t>(part.colour));
    }
    faces.push_back(face);
  }
}

// A level covers the first vertexCount vertices. Its point count is the highest point index they
// use plus one, and its normal count is the number of faces, because Add_Part adds one normal with
// each face.
Mesh_level Level(const Mesh &mesh, const float threshold, const std::vector<std::array<uint16_t, 3>> &faces,
                 const uint16_t vertexCount) {
  Mesh_level level;
  level.threshold = threshold;
  uint32_t points = 0;
  for (size_t v = 0; v < vertexCount; ++v) {
    points = std::max<uint32_t>(points, mesh.vertexLists[0].points[v] + 1u);
  }
  level.pointCount = static_cast<uint16_t>(points);
  level.normalCount = static_cast<uint16_t>(faces.size());
  Mesh_face_group &group = level.groups.emplace_back();
  group.vertexCount = vertexCount;
  group.faces = faces;
  return level;
}

Sphere Bounding_Sphere(const Box &box, const std::vector<Vec3<float>> &points) {
  Sphere sphere{Add(box.corner, box.size.Scaled(0.5f)), 0.0f};
  for (const Vec3<float> &p : points) {
    sphere.radius = std::max(sphere.radius, Sub(p, sphere.centre).Length());
  }
  return sphere;
}

// Where a point of the rest pose is at a phase (0 to 1) of a motion. height
// is the model's top, which scales the motions so tall models move alike.
Vec3<float> Moved(const Model_Recipe::Motion motion, const Vec3<float> &p, const float phase, const float height) {
  // 0 at the ground and 1 at the top, so sways weighted by it leave the feet in place. A model
  // without height gets 0, which avoids dividing by zero.
  const float up = height > 0.0f ? std::clamp(p.y / height, 0.0f, 1.0f) : 0.0f;
  // Zero at both ends of the run, up to rounding, so motions built on it begin and end in the rest
  // pose.
  const float wave = std::sin(2.0f * BUILDER_PI * phase);
  switch (motion) {
    case Model_Recipe::Motion::IDLE:
      return {p.x, p.y * (1.0f + 0.03f * wave), p.z};
    case Model_Recipe::Motion::MOVE:
      // The absolute value gives two bounces to one sway. With a height of 2 and a phase of 0.25
      // the top goes 0.1 sideways and 0.1 up.
      return {p.x + 0.1f * wave * up, p.y + 0.05f * height * std::fabs(wave), p.z};
    case Model_Recipe::Motion::ATTACK:
      // Half a sine: the top leans furthest at phase 0.5, by 0.7 for a height of 2, and is back at
      // the end.
      return {p.x, p.y, p.z + 0.35f * height * std::sin(BUILDER_PI * phase) * up};
    case Model_Recipe::Motion::WORK:
      return {p.x, p.y * (1.0f - 0.12f * std::sin(BUILDER_PI * phase) * std::sin(BUILDER_PI * phase)),
              p.z + 0.1f * wave * up};
    case Model_Recipe::Motion::DIE: {
      // Tips the model a quarter turn about the x axis: at phase 1 the point (0, 2, 0) has come to
      // (0, 0, 2).
      const float a = 0.5f * BUILDER_PI * phase;
      return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
    }
    case Model_Recipe::Motion::BUILD:
      return {p.x, p.y * (0.05f + 0.95f * phase), p.z};
  }
  return p;
}

bool Active_At(const Model_Recipe::Motion motion, const Model_Recipe::Point &point, const float phase) {
  // A stretch to the end of the run takes in its last key too.
  if (phase >= point.hiddenFrom && (phase < point.hiddenTo || point.hiddenTo == 1.0f)) {
    return false;
  }
  // Points tagged AT_ are active only in the middle of an attack, from phase 0.25 up to but not
  // including 0.75; with a length of 1000 those are the keys at 250 to 625.
  if (motion == Model_Recipe::Motion::ATTACK && point.tag.compare(0, 3, "AT_") == 0) {
    return phase >= 0.25f && phase < 0.75f;
  }
  return !(motion == Model_Recipe::Motion::DIE && phase >= 1.0f);
}

// The game names files with backslashes between folders.
std::string Game_Path(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

const uint32_t Model_Builder::PALETTE[16] = {0x8B5A2B, 0xC8A165, 0x3C6E2F, 0x6FA84A, 0x2F4F8F, 0x6B8FD0,
                                             0x9E2A2A, 0xD9D2C0, 0x5A5A5A, 0xA0A0A0, 0xE0C040, 0x404040,
                                             0xF0F0F0, 0x7A3E9A, 0xE07020, 0x202020};

// The largest dot product marks the smallest angle between unit vectors, and the length of the
// direction does not alter which entry wins. On a tie the lower code stays.
uint8_t Model_Builder::Nearest_Normal(const Vec3<float> &direction) {
  uint32_t best = 0;
  for (uint32_t i = 1; i < Normal_Palette.size(); ++i) {
    if (Normal_Palette[i].Dot(direction) > Normal_Palette[best].Dot(direction)) {
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// Pixel (20, 40) is in column 1, row 2, hence PALETTE[9]; pixel (64, 0) is in column 4, row 0,
// hence player colour 0.
uint32_t Model_Builder::Palette_Pixel(const uint32_t x, const uint32_t y) {
  const uint32_t column = x / PALETTE_CELL;
  const uint32_t row = y / PALETTE_CELL;
  if (column < 4) {
    return PALETTE[row * 4 + column];
  }
  const uint32_t index = row * 4 + column - 4;
  return Player_Colour_Table[index < PLAYER_COLOUR_COUNT ? index : 0];
}

void Model_Builder::Build_Mesh(const Model_Recipe &recipe, Mesh &mesh) {
  mesh.Clear();
  mesh.materials.push_back({0, PALETTE_NAME, PALETTE_NAME, false});
  const bool playerColoured = std::any_of(recipe.parts.begin(), recipe.parts.end(), [](const Model_Recipe::Part &part) {
    return part.colour == Model_Recipe::PLAYER_COLOUR;
  });
  // The centre of the palette cell in the column and row, as texture
  // coordinates.
  const auto cell = [](const uint32_t column, const uint32_t row) {
    return Vec2<float>{(static_cast<float>(column) + 0.5f) / 8.0f, (static_cast<float>(row) + 0.5f) / 4.0f};
  };
  const uint32_t sets = playerColoured ? static_cast<uint32_t>(PLAYER_COLOUR_COUNT) : 1u;
  for (uint32_t index = 0; index < sets; ++index) {
    auto &set = mesh.textureCoordinateSets.emplace_back();
    for (uint32_t colour = 0; colour < 16; ++colour) {
      set.push_back(cell(colour % 4, colour / 4));
    }
    if (playerColoured) {
      // The one entry in which the sets differ. Colour index 1 takes column 5, row 0, the cell
      // that Palette_Pixel paints with player colour 1.
      set.push_back(cell(4 + index % 4, index / 4));
    }
  }
  mesh.vertexLists.emplace_back();
  // Seen from afar a model keeps its first part and whatever shows whose it
  // is: a roof or a band in the player's colour, and the parts before it.
  size_t distantParts = 1;
  for (size_t i = 0; i < recipe.parts.size(); ++i) {
    if (recipe.parts[i].colour == Model_Recipe::PLAYER_COLOUR) {
      distantParts = i + 1;
    }
  }
  std::vector<std::array<uint16_t, 3>> faces;
  std::vector<std::array<uint16_t, 3>> distantFaces;
  uint16_t distantVertices = 0;
  for (size_t i = 0; i < recipe.parts.size(); ++i) {
    Add_Part(mesh, recipe.parts[i], faces);
    // Parts are appended in order, so the lists as they stand here are the leading stretch of the
    // full ones.
    if (i + 1 == distantParts) {
      distantFaces = faces;
      distantVertices = static_cast<uint16_t>(mesh.vertexLists[0].points.size());
    }
  }
  mesh.levels.push_back(Level(mesh, 0.0f, faces, static_cast<uint16_t>(mesh.vertexLists[0].points.size())));
  if (recipe.parts.size() > distantParts) {
    mesh.levels.push_back(Level(mesh, DISTANT_LEVEL, distantFaces, distantVertices));
  }
  mesh.normalCount = static_cast<uint32_t>(mesh.normalCodes.size());
  Box_From_Points(mesh.box, mesh.points.data(), static_cast<uint32_t>(mesh.points.size()));
  mesh.sphere = Bounding_Sphere(mesh.box, mesh.points);
  for (uint32_t i = 0; i < mesh.points.size(); ++i) {
    mesh.pointRemap.push_back(i);
  }
  for (uint32_t i = 0; i < mesh.normalCodes.size(); ++i) {
    mesh.normalRemap.push_back(i);
  }
  for (const Model_Recipe::Point &point : recipe.points) {
    auto manufacturer = std::make_unique<Attachment_point_factory::Manufacturer>();
    manufacturer->tag = point.tag;
    // Drops a three-character prefix such as AT_. A tag shorter than that makes substr throw.
    manufacturer->name = point.tag.substr(3);
    manufacturer->restKey.position = point.position;
    manufacturer->modelPath = Game_Path(point.carried);
    mesh.attachmentPoints.push_back(std::move(manufacturer));
  }
}

void Model_Builder::Build_Animation(const Model_Recipe &recipe, const Model_Recipe::Animation &wanted,
                                   const Mesh &mesh, const std::string &meshName, Animation &animation) {
  animation.Destroy();
  animation.meshName = meshName;
  animation.length = wanted.length;
  animation.points.valueCount = static_cast<uint32_t>(mesh.points.size());
  const float height = mesh.box.corner.y + mesh.box.size.y;
  // A faint tremble, from a fixed seed, so that no two keys of a long idle
  // are quite alike.
  Lcg_Random random(GLOBAL_RANDOM_SEED + static_cast<uint32_t>(wanted.motion));
  std::vector<float> values[3];
  Box bounds = mesh.box;
  std::vector<Vec3<float>> all;
  // Keys fall every KEY_STEP, with the last one exactly on the length: 300 gives 0, 125, 250, 300.
  // Because min holds the time there, the loop ends by the break at the bottom. The length must be
  // above zero, as the phase is divided by it.
  for (uint32_t time = 0;; time = std::min(time + KEY_STEP, wanted.length)) {
    const float phase = static_cast<float>(time) / static_cast<float>(wanted.length);
    for (auto &axis : values) {
      axis.clear();
    }
    for (const Vec3<float> &rest : mesh.points) {
      Vec3<float> p = Moved(wanted.motion, rest, phase, height);
      if (wanted.motion == Model_Recipe::Motion::IDLE) {
        p.y += 0.002f * (random.Next_Float() - 0.5f);
      }
      values[0].push_back(p.x);
      values[1].push_back(p.y);
      values[2].push_back(p.z);
      all.push_back(p);
    }
    for (uint32_t a = 0; a < 3; ++a) {
      animation.points.axes[a].keys.times.push_back(time);
      animation.points.axes[a].values.emplace_back().Pack(values[a]);
    }
    animation.normals.keys.times.push_back(time);
    std::vector<uint8_t> &codes = animation.normals.codes.emplace_back();
    for (const uint8_t code : mesh.normalCodes) {
      // Dying turns the model as a whole, and the same formula turns a direction, so its normals
      // are looked up afresh. The other motions keep the codes of the rest pose.
      const Vec3<float> turned = Moved(wanted.motion, Normal_Palette[code], phase, 0.0f);
      codes.push_back(wanted.motion == Model_Recipe::Motion::DIE ? Nearest_Normal(turned) : code);
    }
    for (size_t i = 0; i < recipe.points.size(); ++i) {
      // Tracks are made at the first key, one per recipe point, in the order in which Build_Mesh
      // adds the attachment points.
      if (animation.attachments.tracks.size() <= i) {
        animation.attachments.tracks.emplace_back();
      }
      Attachment_track &track = animation.attachments.tracks[i];
      track.keys.times.push_back(time);
      Attachment_key key;
      key.position = Moved(wanted.motion, recipe.points[i].position, phase, height);
      key.active = Active_At(wanted.motion, recipe.points[i], phase) ? 1 : 0;
      track.values.push_back(key);
    }
    if (time == wanted.length) {
      break;
    }
  }
  animation.normals.bytesPerKey = static_cast<uint32_t>(mesh.normalCodes.size());
  // Taken over the points of all the keys, so that the one sphere fits each key's pose and not
  // just the rest pose.
  Box_From_Points(bounds, all.data(), static_cast<uint32_t>(all.size()));
  animation.points.sphere = Bounding_Sphere(bounds, all);
}
