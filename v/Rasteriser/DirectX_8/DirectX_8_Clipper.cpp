/*
 * Clips indexed triangles in homogeneous coordinates, inside the caller's own vertex and index
 * memory, and leaves screen coordinates there. For_Format picks a template instance by vertex
 * format. Clip gives each vertex an outcode, discards triangles with bad indices, walks the list
 * cutting or removing triangles, then fills in the attributes of the vertices it made and
 * projects. New vertices and triangles are appended, so the spans need spare room. Outcodes and
 * parentage are static and shared by the instances, so calls must not overlap.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Clipper.h"

#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace DirectX_8 {

// The transformed vertex records, position first.
namespace Vertex {
struct Trans_DS {
  float x, y, z, w;
  uint32_t diffuse, specular;
};
struct Trans_D_T1 {
  float x, y, z, w;
  uint32_t diffuse;
  float u, v;
};
struct Trans_DS_T1 {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};
struct Trans_DS_T2 {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v, u2, v2;
};
// Clip lays these records over raw bytes and derives the vertex room from their size, so padding
// would misread the buffer.
static_assert(sizeof(Trans_DS) == 24 && sizeof(Trans_D_T1) == 28 && sizeof(Trans_DS_T1) == 32 &&
              sizeof(Trans_DS_T2) == 40);
}  // namespace Vertex

namespace {

// Running total over all formats: triangles with a bad index or no room for their cut, not those
// removed as out of view.
uint64_t droppedTriangles = 0;

enum Plane_bit : uint8_t {
  OUTSIDE_LEFT = 0x01,    // x < -w
  OUTSIDE_RIGHT = 0x02,   // x > w
  OUTSIDE_BOTTOM = 0x04,  // y < -w
  OUTSIDE_TOP = 0x08,     // y > w
  OUTSIDE_NEAR = 0x10,    // z < 0
  OUTSIDE_FAR = 0x20,     // z > w
  OUTSIDE_BEHIND = 0xC0,  // w < 0, and nothing else
};

struct Clip_position {
  float x, y, z, w;
};

// With w negative the comparisons against -w and w lose their meaning, so the vertex carries just
// the behind code. For x = 2, y = 0, z = 0.5, w = 1 the code is 0x02.
uint8_t Outcode(const Clip_position &p) {
  if (p.w < 0.0f) {
    return OUTSIDE_BEHIND;
  }
  uint8_t code = 0;
  if (p.x < -p.w) code |= OUTSIDE_LEFT;
  if (p.x > p.w) code |= OUTSIDE_RIGHT;
  if (p.y < -p.w) code |= OUTSIDE_BOTTOM;
  if (p.y > p.w) code |= OUTSIDE_TOP;
  if (p.z < 0.0f) code |= OUTSIDE_NEAR;
  if (p.z > p.w) code |= OUTSIDE_FAR;
  return code;
}

// A plane as the clipper meets it: the outcode bit that says a vertex is
// outside, the signed distance (inside when not negative) and the bits a
// new vertex on it is still tested against.
struct Clip_plane {
  uint8_t bit;
  uint8_t remaining;
  float (*distance)(const Clip_position &);
};

// Keeps all bits for a new vertex, because the behind vertex it replaces was not tested against
// the other planes.
constexpr Clip_plane W_ZERO{0x40, 0xFF, [](const Clip_position &p) { return p.w; }};
// From here on each mask names just the planes still to come, so the masks and the order of cuts
// in Clip_Triangle have to change together.
constexpr Clip_plane Z_ZERO{OUTSIDE_NEAR, OUTSIDE_LEFT | OUTSIDE_RIGHT | OUTSIDE_BOTTOM | OUTSIDE_TOP,
                            [](const Clip_position &p) { return p.z; }};
constexpr Clip_plane X_LEFT{OUTSIDE_LEFT, OUTSIDE_RIGHT | OUTSIDE_BOTTOM | OUTSIDE_TOP,
                            [](const Clip_position &p) { return p.x + p.w; }};
constexpr Clip_plane X_RIGHT{OUTSIDE_RIGHT, OUTSIDE_BOTTOM | OUTSIDE_TOP,
                             [](const Clip_position &p) { return p.w - p.x; }};
constexpr Clip_plane Y_TOP{OUTSIDE_TOP, OUTSIDE_BOTTOM, [](const Clip_position &p) { return p.w - p.y; }};
constexpr Clip_plane Y_BOTTOM{OUTSIDE_BOTTOM, 0, [](const Clip_position &p) { return p.y + p.w; }};

enum class Clip_step { Inside, Removed, Continue };

// How a vertex made by clipping gets its attributes: t of the way from P to Q.
struct Parentage {
  float t;
  uint16_t p, q;
};

template <typename V>
void Interpolate(V &made, const V &p, const V &q, const float t) {
  made.diffuse = Colour().Lerp(Colour(p.diffuse), Colour(q.diffuse), t).argb;
  if constexpr (requires { made.specular; }) {
    made.specular = Colour().Lerp(Colour(p.specular), Colour(q.specular), t).argb;
  }
  if constexpr (requires { made.u; }) {
    made.u = p.u + t * (q.u - p.u);
    made.v = p.v + t * (q.v - p.v);
  }
  if constexpr (requires { made.u2; }) {
    made.u2 = p.u2 + t * (q.u2 - p.u2);
    made.v2 = p.v2 + t * (q.v2 - p.v2);
  }
}

// Shared state of one clip call: the outcodes and how made vertices descend.
class Outcode_buffer_and_common_clip_functionality {
 protected:
  static std::array<uint8_t, Clipper::OUTCODE_CAPACITY> outcodes;
  static std::vector<Parentage> parentage;
};

std::array<uint8_t, Clipper::OUTCODE_CAPACITY> Outcode_buffer_and_common_clip_functionality::outcodes{};
std::vector<Parentage> Outcode_buffer_and_common_clip_functionality::parentage;

template <typename V>
class Common_clipping_functionality : public Clipper, private Outcode_buffer_and_common_clip_functionality {
 public:
  void Clip(const std::span<uint8_t> bytes, const std::span<uint16_t> indices, uint32_t &vertexCount,
            uint32_t &triangleCount, const Clip_viewport &viewport, const Guard_band &guard) override {
    vertices = reinterpret_cast<V *>(bytes.data());
    vertexRoom = std::min<uint64_t>(bytes.size() / sizeof(V), OUTCODE_CAPACITY);
    index = indices.data();
    triangleRoom = indices.size() / 3;
    count = std::min<uint64_t>(vertexCount, vertexRoom);
    triangles = std::min<uint64_t>(triangleCount, triangleRoom);
    firstMade = static_cast<uint32_t>(count);
    parentage.clear();
    for (uint32_t i = 0; i < count; ++i) {
      outcodes[i] = Outcode(Position_Of(i));
    }
    // Has to come before the walk, which looks up outcodes by index without a check.
    Drop_Unknown_Vertices();
    Walk(guard);
    // Runs in order of making: a parent can itself be a made vertex, but it has a lower number, so
    // its attributes are final before its children read them.
    for (uint32_t i = firstMade; i < count; ++i) {
      const Parentage &from = parentage[i - firstMade];
      Interpolate(vertices[i], vertices[from.p], vertices[from.q], from.t);
    }
    Project(viewport);
    vertexCount = static_cast<uint32_t>(count);
    triangleCount = static_cast<uint32_t>(triangles);
  }

 private:
  Clip_position Position_Of(const uint32_t i) const {
    return {vertices[i].x, vertices[i].y, vertices[i].z, vertices[i].w};
  }
  uint16_t *Triangle(const uint64_t t) const { return index + t * 3; }

  // A triangle naming a vertex beyond those given (or beyond the outcode
  // room) cannot be clipped safely.
  void Drop_Unknown_Vertices() {
    uint64_t t = 0;
    while (t < triangles) {
      const uint16_t *v = Triangle(t);
      if (v[0] >= count || v[1] >= count || v[2] >= count) {
        Drop(t);
      } else {
        ++t;
      }
    }
  }

  void Walk(const Guard_band &guard) {
    uint64_t i = 0;
    while (i < triangles) {
      switch (Clip_Triangle(i, guard)) {
        // The last triangle now fills slot i, so i stays. Triangles appended by a cut are reached
        // too, because the loop rereads the count.
        case Clip_step::Removed: break;
        default:
          ++i;
      }
    }
  }

  uint8_t Or_Of(const uint64_t t) const {
    const uint16_t *v = Triangle(t);
    return outcodes[v[0]] | outcodes[v[1]] | outcodes[v[2]];
  }
  uint8_t And_Of(const uint64_t t) const {
    const uint16_t *v = Triangle(t);
    return outcodes[v[0]] & outcodes[v[1]] & outcodes[v[2]];
  }

  // Fills the gap with the last triangle, so order is not kept: removing 0 from 0, 1, 2 leaves 2,
  // 1.
  void Remove(const uint64_t t) {
    --triangles;
    std::memcpy(Triangle(t), Triangle(triangles), 3 * sizeof(uint16_t));
  }

  // A bit common to all three corners means the triangle lies wholly beyond one plane. Codes 0x01,
  // 0x05 and 0x09 share 0x01, so it goes; 0x01, 0x02 and 0x00 share nothing and need cutting.
  Clip_step Settled_Or_Continue(const uint64_t t) {
    if (Or_Of(t) == 0) {
      return Clip_step::Inside;
    }
    if (And_Of(t) != 0) {
      Remove(t);
      return Clip_step::Removed;
    }
    return Clip_step::Continue;
  }

  // Multiplying the limits by w replaces a divide and relies on w not being negative, hence the
  // cut at w = 0 first. With xMax 4, a corner at x = 3, w = 1 passes uncut.
  bool Within_Guard(const uint64_t t, const Guard_band &guard) const {
    for (int k = 0; k < 3; ++k) {
      const Clip_position p = Position_Of(Triangle(t)[k]);
      if (p.x < guard.xMin * p.w || p.x > guard.xMax * p.w || p.y < guard.yMin * p.w || p.y > guard.yMax * p.w) {
        return false;
      }
    }
    return true;
  }

  Clip_step Clip_Triangle(const uint64_t t, const Guard_band &guard) {
    Clip_step step = Settled_Or_Continue(t);
    if (step != Clip_step::Continue) {
      return step;
    }
    if ((Or_Of(t) & W_ZERO.bit) != 0 && (step = Against(t, W_ZERO)) != Clip_step::Continue) {
      return step;
    }
    // Nothing is cut at the far plane: one corner beyond it removes the whole triangle. This must
    // precede the near cut, whose mask drops the far bit.
    if ((Or_Of(t) & OUTSIDE_FAR) != 0) {
      Remove(t);
      return Clip_step::Removed;
    }
    if ((Or_Of(t) & OUTSIDE_NEAR) != 0 && (step = Against(t, Z_ZERO)) != Clip_step::Continue) {
      return step;
    }
    if (guard.on && Within_Guard(t, guard)) {
      return Clip_step::Inside;
    }
    for (const Clip_plane *plane : {&X_LEFT, &X_RIGHT, &Y_TOP, &Y_BOTTOM}) {
      if ((Or_Of(t) & plane->bit) != 0 && (step = Against(t, *plane)) != Clip_step::Continue) {
        return step;
      }
    }
    // Rounding may leave a bit of a plane already clipped against.
    return Clip_step::Inside;
  }

  // The vertex on the edge from inside vertex a to outside vertex b.
  uint16_t Make_Vertex(const uint16_t a, const uint16_t b, const Clip_plane &plane) {
    const Clip_position p = Position_Of(a);
    const Clip_position q = Position_Of(b);
    const float dp = plane.distance(p);
    // Distances 1 for a and -3 for b give t = 0.25, a quarter of the way from a.
    const float t = dp / (dp - plane.distance(q));
    const auto made = static_cast<uint16_t>(count++);
    V &v = vertices[made];
    v = vertices[a];
    v.x = p.x + t * (q.x - p.x);
    v.y = p.y + t * (q.y - p.y);
    v.z = p.z + t * (q.z - p.z);
    v.w = p.w + t * (q.w - p.w);
    // For z and the sides the mask drops the plane's own bit, so rounding cannot send the vertex
    // back to the plane it was made on.
    outcodes[made] = Outcode(Position_Of(made)) & plane.remaining;
    parentage.push_back({t, a, b});
    return made;
  }

  Clip_step Against(const uint64_t t, const Clip_plane &plane) {
    const uint8_t before = Or_Of(t);
    uint16_t *v = Triangle(t);
    int outside = 0;
    int out = 0;
    for (int k = 0; k < 3; ++k) {
      if ((outcodes[v[k]] & plane.bit) != 0) {
        ++outside;
        out = k;
      }
    }
    // One or two corners are outside here; none or all three were settled before the call. One
    // outside leaves the four-sided piece a, next, previous, b, which becomes two triangles with
    // the original winding.
    if (outside == 1) {
      // Checked before anything is written, so a triangle that does not fit is dropped whole, not
      // half cut.
      if (count + 2 > vertexRoom || triangles + 1 > triangleRoom) {
        return Drop(t);
      }
      const uint16_t o = v[out];
      const uint16_t next = v[(out + 1) % 3];
      const uint16_t previous = v[(out + 2) % 3];
      const uint16_t a = Make_Vertex(next, o, plane);
      const uint16_t b = Make_Vertex(previous, o, plane);
      v[out] = a;
      uint16_t *added = Triangle(triangles++);
      added[0] = a;
      added[1] = previous;
      added[2] = b;
    } else {
      if (count + 2 > vertexRoom) {
        return Drop(t);
      }
      int in = 0;
      for (int k = 0; k < 3; ++k) {
        if ((outcodes[v[k]] & plane.bit) == 0) {
          in = k;
        }
      }
      const uint16_t inside = v[in];
      for (int k = 0; k < 3; ++k) {
        if (k != in) {
          v[k] = Make_Vertex(inside, v[k], plane);
        }
      }
    }
    // No other plane was involved, so the result needs no further test. The cut at w = 0 never
    // ends here, since a behind vertex carries 0xC0 and the plane's bit is 0x40.
    if (before == plane.bit) {
      return Clip_step::Inside;
    }
    return Settled_Or_Continue(t);
  }

  Clip_step Drop(const uint64_t t) {
    ++droppedTriangles;
    Remove(t);
    return Clip_step::Removed;
  }

  void Project(const Clip_viewport &viewport) {
    for (uint32_t i = 0; i < count; ++i) {
      V &v = vertices[i];
      const float rhw = 1.0f / v.w;
      // With x = 1, w = 2, halfWidth 320 and left 0 this gives 1.5 * 320 = 480. The y line
      // subtracts instead, because screen y grows downwards.
      v.x = (v.x * rhw + 1.0f) * viewport.halfWidth + viewport.left;
      v.y = (1.0f - v.y * rhw) * viewport.halfHeight + viewport.top;
      v.z = v.z * rhw;
      v.w = rhw;
    }
  }

  V *vertices = nullptr;
  uint64_t vertexRoom = 0;
  uint16_t *index = nullptr;
  uint64_t triangleRoom = 0;
  uint64_t count = 0;
  uint64_t triangles = 0;
  uint32_t firstMade = 0;
};

using Trans_DS_clipper = Common_clipping_functionality<Vertex::Trans_DS>;
using Trans_D_T1_clipper = Common_clipping_functionality<Vertex::Trans_D_T1>;
using Trans_DS_T1_clipper = Common_clipping_functionality<Vertex::Trans_DS_T1>;
using Trans_DS_T2_clipper = Common_clipping_functionality<Vertex::Trans_DS_T2>;

}  // namespace

// The instances are static and not the caller's to delete; a format with no matching record gives
// null.
Clipper *Clipper::For_Format(const uint32_t fvf) {
  static Trans_DS_clipper ds;
  static Trans_D_T1_clipper dt1;
  static Trans_DS_T1_clipper dst1;
  static Trans_DS_T2_clipper dst2;
  switch (fvf) {
    case platform::Fvf::XYZRHW_DIFFUSE_SPECULAR:
      return &ds;
    case platform::Fvf::XYZRHW_DIFFUSE_TEX1:
      return &dt1;
    case platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1:
      return &dst1;
    case platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX2:
      return &dst2;
    default:
      return nullptr;
  }
}

uint64_t Clipper::Dropped_Triangles() { return droppedTriangles; }

}  // namespace DirectX_8
