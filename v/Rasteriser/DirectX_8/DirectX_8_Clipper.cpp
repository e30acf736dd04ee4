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
static_assert(sizeof(Trans_DS) == 24 && sizeof(Trans_D_T1) == 28 && sizeof(Trans_DS_T1) == 32 &&
              sizeof(Trans_DS_T2) == 40);
}  // namespace Vertex

namespace {

uint64_t droppedTriangles = 0;

enum Plane_bit : uint8_t {
  LEFT = 0x01,    // x < -w
  RIGHT = 0x02,   // x > w
  BOTTOM = 0x04,  // y < -w
  TOP = 0x08,     // y > w
  NEAR = 0x10,    // z < 0
  FAR = 0x20,     // z > w
  BEHIND = 0xC0,  // w < 0, and nothing else
};

struct Position {
  float x, y, z, w;
};

uint8_t Outcode(const Position &p) {
  if (p.w < 0.0f) {
    return BEHIND;
  }
  uint8_t code = 0;
  if (p.x < -p.w) code |= LEFT;
  if (p.x > p.w) code |= RIGHT;
  if (p.y < -p.w) code |= BOTTOM;
  if (p.y > p.w) code |= TOP;
  if (p.z < 0.0f) code |= NEAR;
  if (p.z > p.w) code |= FAR;
  return code;
}

// A plane as the clipper meets it: the outcode bit that says a vertex is
// outside, the signed distance (inside when not negative) and the bits a
// new vertex on it is still tested against.
struct Plane {
  uint8_t bit;
  uint8_t remaining;
  float (*distance)(const Position &);
};

constexpr Plane W_ZERO{0x40, 0xFF, [](const Position &p) { return p.w; }};
constexpr Plane Z_ZERO{NEAR, LEFT | RIGHT | BOTTOM | TOP, [](const Position &p) { return p.z; }};
constexpr Plane X_LEFT{LEFT, RIGHT | BOTTOM | TOP, [](const Position &p) { return p.x + p.w; }};
constexpr Plane X_RIGHT{RIGHT, BOTTOM | TOP, [](const Position &p) { return p.w - p.x; }};
constexpr Plane Y_TOP{TOP, BOTTOM, [](const Position &p) { return p.w - p.y; }};
constexpr Plane Y_BOTTOM{BOTTOM, 0, [](const Position &p) { return p.y + p.w; }};

enum class Step { Inside, Removed, Continue };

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
    Drop_Unknown_Vertices();
    Walk(guard);
    for (uint32_t i = firstMade; i < count; ++i) {
      const Parentage &from = parentage[i - firstMade];
      Interpolate(vertices[i], vertices[from.p], vertices[from.q], from.t);
    }
    Project(viewport);
    vertexCount = static_cast<uint32_t>(count);
    triangleCount = static_cast<uint32_t>(triangles);
  }

 private:
  Position Position_Of(const uint32_t i) const { return {vertices[i].x, vertices[i].y, vertices[i].z, vertices[i].w}; }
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
        case Step::Removed:
          break;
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

  void Remove(const uint64_t t) {
    --triangles;
    std::memcpy(Triangle(t), Triangle(triangles), 3 * sizeof(uint16_t));
  }

  Step Settled_Or_Continue(const uint64_t t) {
    if (Or_Of(t) == 0) {
      return Step::Inside;
    }
    if (And_Of(t) != 0) {
      Remove(t);
      return Step::Removed;
    }
    return Step::Continue;
  }

  bool Within_Guard(const uint64_t t, const Guard_band &guard) const {
    for (int k = 0; k < 3; ++k) {
      const Position p = Position_Of(Triangle(t)[k]);
      if (p.x < guard.xMin * p.w || p.x > guard.xMax * p.w || p.y < guard.yMin * p.w || p.y > guard.yMax * p.w) {
        return false;
      }
    }
    return true;
  }

  Step Clip_Triangle(const uint64_t t, const Guard_band &guard) {
    Step step = Settled_Or_Continue(t);
    if (step != Step::Continue) {
      return step;
    }
    if ((Or_Of(t) & W_ZERO.bit) != 0 && (step = Against(t, W_ZERO)) != Step::Continue) {
      return step;
    }
    if ((Or_Of(t) & FAR) != 0) {
      Remove(t);
      return Step::Removed;
    }
    if ((Or_Of(t) & NEAR) != 0 && (step = Against(t, Z_ZERO)) != Step::Continue) {
      return step;
    }
    if (guard.on && Within_Guard(t, guard)) {
      return Step::Inside;
    }
    for (const Plane *plane : {&X_LEFT, &X_RIGHT, &Y_TOP, &Y_BOTTOM}) {
      if ((Or_Of(t) & plane->bit) != 0 && (step = Against(t, *plane)) != Step::Continue) {
        return step;
      }
    }
    // Rounding may leave a bit of a plane already clipped against.
    return Step::Inside;
  }

  // The vertex on the edge from inside vertex a to outside vertex b.
  uint16_t Make_Vertex(const uint16_t a, const uint16_t b, const Plane &plane) {
    const Position p = Position_Of(a);
    const Position q = Position_Of(b);
    const float dp = plane.distance(p);
    const float t = dp / (dp - plane.distance(q));
    const auto made = static_cast<uint16_t>(count++);
    V &v = vertices[made];
    v = vertices[a];
    v.x = p.x + t * (q.x - p.x);
    v.y = p.y + t * (q.y - p.y);
    v.z = p.z + t * (q.z - p.z);
    v.w = p.w + t * (q.w - p.w);
    outcodes[made] = Outcode(Position_Of(made)) & plane.remaining;
    parentage.push_back({t, a, b});
    return made;
  }

  Step Against(const uint64_t t, const Plane &plane) {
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
    if (outside == 1) {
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
    if (before == plane.bit) {
      return Step::Inside;
    }
    return Settled_Or_Continue(t);
  }

  Step Drop(const uint64_t t) {
    ++droppedTriangles;
    Remove(t);
    return Step::Removed;
  }

  void Project(const Clip_viewport &viewport) {
    for (uint32_t i = 0; i < count; ++i) {
      V &v = vertices[i];
      const float rhw = 1.0f / v.w;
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
