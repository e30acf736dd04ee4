// The SSE forms. Each keeps the reference form's order of operations, so the
// results agree to the bit, and each writes exactly its n elements: loads and
// stores are unaligned and the last partial group is finished element by
// element, so callers' arrays need no padding or alignment.

#include "core/Normal_Palette.h"
#include "core/Vector_Kernel_Helpers.h"
#include "core/Vector_Kernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstddef>

namespace {

// The palette widened to 16-byte entries (w = 0), so that one aligned load
// fetches a normal without reading past the end of the table.
struct Padded_Palette {
  alignas(16) float entries[256][4];
};

Padded_Palette Make_Padded_Palette() {
  Padded_Palette palette;
  for (int code = 0; code < 256; ++code) {
    const Vec3<float> &normal = Normal_Palette[code];
    palette.entries[code][0] = normal.x;
    palette.entries[code][1] = normal.y;
    palette.entries[code][2] = normal.z;
    palette.entries[code][3] = 0.0f;
  }
  return palette;
}

const Padded_Palette &Get_Padded_Palette() {
  static const Padded_Palette palette = Make_Padded_Palette();
  return palette;
}

// Writes the first three lanes, exactly 12 bytes.
void Store_Vec3(Vec3<float> &out, const __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64 *>(&out.x), v);
  _mm_store_ss(&out.z, _mm_movehl_ps(v, v));
}

__m128 Load_Vec4(const void *const record) { return _mm_loadu_ps(static_cast<const float *>(record)); }

void Store_Vec4(void *const record, const __m128 v) { _mm_storeu_ps(static_cast<float *>(record), v); }

void *Sse_Record_At(void *const base, const uInt32 stride, const uInt32 i) {
  return static_cast<unsigned char *>(base) + static_cast<std::size_t>(i) * stride;
}

// The rows of a 4x4 matrix, which points multiply as row vectors.
struct Matrix_Rows {
  __m128 rows[4];
};

Matrix_Rows Load_Rows(const Matrix4x4_template<float> &matrix) {
  return {{_mm_loadu_ps(matrix.m[0]), _mm_loadu_ps(matrix.m[1]), _mm_loadu_ps(matrix.m[2]), _mm_loadu_ps(matrix.m[3])}};
}

// [p, 1] * M, summed in the reference order.
__m128 Transform_Point(const Matrix_Rows &m, const Vec3<float> &p) {
  const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p.x), m.rows[0]), _mm_mul_ps(_mm_set1_ps(p.y), m.rows[1]));
  const __m128 xyz = _mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(p.z), m.rows[2]));
  return _mm_add_ps(xyz, m.rows[3]);
}

struct Projection_Constants {
  __m128 one;
  __m128 flip_y;
  __m128 scale;
  __m128 offset;
};

Projection_Constants Make_Projection(const Viewport_record &viewport) {
  return {_mm_set1_ps(1.0f), _mm_setr_ps(1.0f, -1.0f, 1.0f, 1.0f), _mm_setr_ps(viewport.sx, viewport.sy, 1.0f, 1.0f),
          _mm_setr_ps(viewport.ox, viewport.oy, 0.0f, 0.0f)};
}

// ((x*r + 1)*sx + ox, (1 - y*r)*sy + oy, z*r, r) with r = 1/w; -y*r + 1
// rounds exactly as 1 - y*r.
__m128 Project(const __m128 v, const Projection_Constants &c) {
  const __m128 r = _mm_div_ps(c.one, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
  const __m128 scaled = _mm_mul_ps(v, r);
  const __m128 shifted = _mm_add_ps(_mm_mul_ps(scaled, c.flip_y), c.one);
  const __m128 screen = _mm_add_ps(_mm_mul_ps(shifted, c.scale), c.offset);
  const __m128 depth = _mm_shuffle_ps(scaled, r, _MM_SHUFFLE(0, 0, 2, 2));
  return _mm_shuffle_ps(screen, depth, _MM_SHUFFLE(2, 0, 1, 0));
}

// Four {a, b, c} records from the lanes of a, b and c, as three registers of
// four floats in record order.
struct Interleaved {
  __m128 parts[3];
};

Interleaved Interleave_3(const __m128 a, const __m128 b, const __m128 c) {
  const __m128 abLow = _mm_unpacklo_ps(a, b);                         // a0 b0 a1 b1
  const __m128 abHigh = _mm_unpackhi_ps(a, b);                        // a2 b2 a3 b3
  const __m128 c0a1 = _mm_shuffle_ps(c, a, _MM_SHUFFLE(1, 1, 0, 0));  // c0 c0 a1 a1
  const __m128 b1c1 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 1, 1));  // b1 b1 c1 c1
  const __m128 c2a3 = _mm_shuffle_ps(c, a, _MM_SHUFFLE(3, 3, 2, 2));  // c2 c2 a3 a3
  const __m128 b3c3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(3, 3, 3, 3));  // b3 b3 c3 c3
  return {{_mm_shuffle_ps(abLow, c0a1, _MM_SHUFFLE(2, 0, 1, 0)),      // a0 b0 c0 a1
           _mm_shuffle_ps(b1c1, abHigh, _MM_SHUFFLE(1, 0, 2, 0)),     // b1 c1 a2 b2
           _mm_shuffle_ps(c2a3, b3c3, _MM_SHUFFLE(2, 0, 2, 0))}};     // c2 a3 b3 c3
}

// The vertices packed in one group of words.
constexpr uInt32 PACKED_WORDS_PER_GROUP = 4;
constexpr uInt32 VERTICES_PER_GROUP = 3 * PACKED_WORDS_PER_GROUP;

// One axis's twelve coordinates from four packed words, in vertex order.
Interleaved Decode_Packed_Group(const Packed_Position_Stream &stream, const uInt32 word) {
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(stream.words + word));
  const __m128i low = _mm_and_si128(words, _mm_set1_epi32(0x3FF));
  const __m128i middle = _mm_and_si128(_mm_srli_epi32(words, 10), _mm_set1_epi32(0x7FF));
  const __m128i high = _mm_srli_epi32(words, 21);
  const __m128 base = _mm_set1_ps(stream.base);
  const __m128 scale10 = _mm_set1_ps(stream.scale10);
  const __m128 scale11 = _mm_set1_ps(stream.scale11);
  return Interleave_3(_mm_add_ps(base, _mm_mul_ps(scale10, _mm_cvtepi32_ps(low))),
                      _mm_add_ps(base, _mm_mul_ps(scale11, _mm_cvtepi32_ps(middle))),
                      _mm_add_ps(base, _mm_mul_ps(scale11, _mm_cvtepi32_ps(high))));
}

Interleaved Blend_Packed_Group(const Packed_Position_Stream &a, const Packed_Position_Stream &b, const __m128 t,
                               const uInt32 word) {
  const Interleaved from = Decode_Packed_Group(a, word);
  const Interleaved to = Decode_Packed_Group(b, word);
  Interleaved blended;
  for (int i = 0; i < 3; ++i) {
    blended.parts[i] = _mm_add_ps(from.parts[i], _mm_mul_ps(t, _mm_sub_ps(to.parts[i], from.parts[i])));
  }
  return blended;
}

// Slot 9. The three arrays are handled as flat runs of floats.
void Sse_Lerp_Vec3_Arrays(Vec3<float> *const out, const Vec3<float> *const a, const float t, const Vec3<float> *const b,
                          const uInt32 n) {
  float *const to = reinterpret_cast<float *>(out);
  const float *const from_a = reinterpret_cast<const float *>(a);
  const float *const from_b = reinterpret_cast<const float *>(b);
  const std::size_t count = 3 * static_cast<std::size_t>(n);
  const __m128 tv = _mm_set1_ps(t);
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 av = _mm_loadu_ps(from_a + i);
    const __m128 bv = _mm_loadu_ps(from_b + i);
    _mm_storeu_ps(to + i, _mm_add_ps(av, _mm_mul_ps(tv, _mm_sub_ps(bv, av))));
  }
  for (; i < count; ++i) {
    to[i] = from_a[i] + t * (from_b[i] - from_a[i]);
  }
}

// Slot 14. Twelve vertices (four words of each stream) at a time; the rest
// one by one, so no word past the last vertex's is read.
void Sse_Blend_Packed_Positions(Vec3<float> *const out, const Packed_Position_Stream &xa,
                                const Packed_Position_Stream &xb, const float tx, const Packed_Position_Stream &ya,
                                const Packed_Position_Stream &yb, const float ty, const Packed_Position_Stream &za,
                                const Packed_Position_Stream &zb, const float tz, const uInt32 n) {
  const __m128 txv = _mm_set1_ps(tx);
  const __m128 tyv = _mm_set1_ps(ty);
  const __m128 tzv = _mm_set1_ps(tz);
  float *const to = reinterpret_cast<float *>(out);
  uInt32 first = 0;
  for (uInt32 word = 0; first + VERTICES_PER_GROUP <= n; first += VERTICES_PER_GROUP, word += PACKED_WORDS_PER_GROUP) {
    const Interleaved x = Blend_Packed_Group(xa, xb, txv, word);
    const Interleaved y = Blend_Packed_Group(ya, yb, tyv, word);
    const Interleaved z = Blend_Packed_Group(za, zb, tzv, word);
    for (int quarter = 0; quarter < 3; ++quarter) {
      const Interleaved vertices = Interleave_3(x.parts[quarter], y.parts[quarter], z.parts[quarter]);
      float *const at = to + 3 * (first + 4 * quarter);
      _mm_storeu_ps(at, vertices.parts[0]);
      _mm_storeu_ps(at + 4, vertices.parts[1]);
      _mm_storeu_ps(at + 8, vertices.parts[2]);
    }
  }
  for (; first < n; ++first) {
    out[first] = {Blend_Packed_Coordinate(xa, xb, tx, first), Blend_Packed_Coordinate(ya, yb, ty, first),
                  Blend_Packed_Coordinate(za, zb, tz, first)};
  }
}

// Slot 17, interpolating.
void Sse_Blend_Palette_Normals(Vec3<float> *const out, const uInt8 *const codes_a, const float t,
                               const uInt8 *const codes_b, const uInt32 n) {
  const Padded_Palette &palette = Get_Padded_Palette();
  const __m128 tv = _mm_set1_ps(t);
  for (uInt32 i = 0; i < n; ++i) {
    const __m128 pa = _mm_load_ps(palette.entries[codes_a[i]]);
    const __m128 pb = _mm_load_ps(palette.entries[codes_b[i]]);
    Store_Vec3(out[i], _mm_add_ps(pa, _mm_mul_ps(tv, _mm_sub_ps(pb, pa))));
  }
}

// Slot 22.
void Sse_Transform_Points_4x4(Vec4<float> *const out, const Vec3<float> *const p, const uInt32 n,
                              const Matrix4x4_template<float> &matrix, const Viewport_record &) {
  const Matrix_Rows rows = Load_Rows(matrix);
  for (uInt32 i = 0; i < n; ++i) {
    Store_Vec4(&out[i], Transform_Point(rows, p[i]));
  }
}

// Slot 23.
void Sse_Project_Vec4_Array(void *const v, const uInt32 n, const uInt32 stride, const Viewport_record &viewport) {
  const Projection_Constants projection = Make_Projection(viewport);
  for (uInt32 i = 0; i < n; ++i) {
    void *const record = Sse_Record_At(v, stride, i);
    Store_Vec4(record, Project(Load_Vec4(record), projection));
  }
}

// Slot 25.
void Sse_Transform_Project_Points(Vec4<float> *const out, const Vec3<float> *const p, const uInt32 n,
                                  const Matrix4x4_template<float> &matrix, const Viewport_record &viewport) {
  const Matrix_Rows rows = Load_Rows(matrix);
  const Projection_Constants projection = Make_Projection(viewport);
  for (uInt32 i = 0; i < n; ++i) {
    Store_Vec4(&out[i], Project(Transform_Point(rows, p[i]), projection));
  }
}

// Slot 26; n counts single points, as in the reference form.
void Sse_Transform_Project_Points_Keep(const Vec3<float> *const p, Vec4<float> *const clip, Vec4<float> *const out,
                                       const Matrix4x4_template<float> &matrix, const Viewport_record &viewport,
                                       const uInt32 n) {
  const Matrix_Rows rows = Load_Rows(matrix);
  const Projection_Constants projection = Make_Projection(viewport);
  for (uInt32 i = 0; i < n; ++i) {
    const __m128 transformed = Transform_Point(rows, p[i]);
    Store_Vec4(&clip[i], transformed);
    Store_Vec4(&out[i], Project(transformed, projection));
  }
}

}  // namespace

bool Install_Sse_Vector_Kernels(Vector_Kernels &table, const bool interpolate_vertex_normals) {
  table.Lerp_Vec3_Arrays = Sse_Lerp_Vec3_Arrays;
  table.Blend_Packed_Positions = Sse_Blend_Packed_Positions;
  if (interpolate_vertex_normals) {
    table.Blend_Palette_Normals = Sse_Blend_Palette_Normals;
  }
  // Slot 18 keeps the reference form. A gather is one 16-byte load and one
  // 16-byte store per record, which is what the compiler already makes of the
  // reference's copy, so an SSE form is the same loop; its time goes to
  // fetching records scattered over the table and to the strided writes, and
  // neither wider blocks nor prefetching the records ahead made it faster.
  table.Transform_Points_4x4 = Sse_Transform_Points_4x4;
  table.Project_Vec4_Array = Sse_Project_Vec4_Array;
  table.Transform_Project_Points = Sse_Transform_Project_Points;
  table.Transform_Project_Points_Keep = Sse_Transform_Project_Points_Keep;
  return true;
}

#else

bool Install_Sse_Vector_Kernels(Vector_Kernels &, bool) { return false; }

#endif
