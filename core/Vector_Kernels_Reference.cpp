// The portable forms of every slot. They define the results: any faster form
// must keep their order of operations.

#include "core/Normal_Palette.h"
#include "core/Vector_Kernel_Helpers.h"
#include "core/Vector_Kernels.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Places record i at byte i * stride, so with a stride of 32 record 3 starts at byte 96. The bytes
// between records stay as they were, which lets a caller fill one field of an interleaved vertex.
// memcpy puts no alignment demand on out or stride, and the index is widened first so that the
// offset is computed in size_t.
template <typename Record>
void Write_Record(void *const out, const uInt32 stride, const uInt32 i, const Record &record) {
  std::memcpy(static_cast<unsigned char *>(out) + static_cast<std::size_t>(i) * stride, &record, sizeof record);
}

uInt32 Channel(const uInt32 colour, const int shift) { return (colour >> shift) & 0xFFu; }

// The channel times a factor, rounded to nearest, held to one byte so that it
// can never spill into its neighbour.
uInt32 Scaled_Channel(const uInt32 colour, const int shift, const float factor) {
  // A channel of 200 times 0.5 gives 100, while times 1.5 it gives 300, which is held at 255
  // below. lrintf follows the current rounding mode, by default to even on a tie, so 5 times 0.5
  // gives 2.
  const long scaled = std::lrintf(static_cast<float>(Channel(colour, shift)) * factor);
  if (scaled <= 0) {
    return 0;
  }
  return scaled > 255 ? 255u : static_cast<uInt32>(scaled);
}

// The looked-up colour goes first and the constant second, 8 bytes per record.
void Gather_Colour_Pairs(const uInt32 n, const uInt32 *const colours, const uInt32 constant,
                         const uInt16 *const indices, void *const out, const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    const uInt32 pair[2] = {colours[indices[i]], constant};
    Write_Record(out, stride, i, pair);
  }
}

void Gather_Words(const uInt32 n, const uInt32 *const words, const uInt16 *const indices, void *const out,
                  const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Write_Record(out, stride, i, words[indices[i]]);
  }
}

// A light channel of 128 at intensity 0.5 adds 64, so a base channel of 64 becomes 128.
void Light_Colours(uInt32 *const out, const float *const intensities, const uInt32 n, const uInt32 light,
                   const uInt32 base) {
  for (uInt32 i = 0; i < n; ++i) {
    const float intensity = intensities[i];
    // An unlit element takes base whole, its top byte included, whereas a lit one is rebuilt from
    // three channels and ends with a top byte of 0.
    if (intensity <= 0.0f) {
      out[i] = base;
      continue;
    }
    uInt32 colour = 0;
    for (const int shift : {0, 8, 16}) {
      const uInt32 sum = Channel(base, shift) + Scaled_Channel(light, shift, intensity);
      // The sum can reach 510, so it is clamped before the shift; otherwise its carry would land
      // in the next channel.
      colour |= (sum > 255 ? 255u : sum) << shift;
    }
    out[i] = colour;
  }
}

// Reflects the light about the normal as 2(N.L)N - L, which is a true mirror image only for a unit
// normal. With normal and light both (0,0,1) and view (0,0,-1), the reflection is (0,0,1), f is 1
// and the full colour results.
void Specular_Colours(uInt32 *const out, const Vec3<float> *const normals, const Vec3<float> &light, const uInt32 mask,
                      const uInt32 n, const Vec3<float> &view, const uInt32 colour) {
  for (uInt32 i = 0; i < n; ++i) {
    const Vec3<float> &normal = normals[i];
    const float twice = 2.0f * normal.Dot(light);
    const Vec3<float> reflected = {twice * normal.x - light.x, twice * normal.y - light.y, twice * normal.z - light.z};
    // The minus sign means that view points towards the surface: the highlight is strongest where
    // the reflection runs straight against it.
    const float f = -reflected.Dot(view);
    uInt32 specular = 0;
    if (f > 0.0f) {
      // Cubing narrows the highlight: f = 0.5 gives 0.125, so a channel of 200 drops to 25.
      const float cube = f * f * f;
      for (const int shift : {0, 8, 16}) {
        specular |= Scaled_Channel(colour, shift, cube) << shift;
      }
    }
    // The loop leaves the top byte 0, so mask can supply it; mask bits in the lower three bytes
    // would mix into the colour. Where f is not positive the result is mask alone.
    out[i] = specular | mask;
  }
}

// The sums of Matrix4x4_Transform_Point, written out: with the matrix copied
// first, no record written can alias it, so it stays in registers and the
// four sums of a point are made side by side.
void Transform_Points_Split_4x4(const Matrix4x4_template<float> &matrix, const float *const xs, const float *const ys,
                                const float *const zs, void *const out, const uInt32 stride, const uInt32 n) {
  const Matrix4x4_template<float> copy = matrix;
  const float(&m)[4][4] = copy.m;
  for (uInt32 i = 0; i < n; ++i) {
    const float x = xs[i];
    const float y = ys[i];
    const float z = zs[i];
    // The point is a row vector with an implied fourth component of 1, so row 3 is added unscaled
    // and holds the translation. Keep the order of these additions, since regrouping them can
    // change the last bit.
    const Vec4<float> result = {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
                                x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
                                x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2],
                                x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3]};
    Write_Record(out, stride, i, result);
  }
}

// Writes 2n records, so out needs twice the room of the input arrays: point i fills records 2i and
// 2i + 1, the point itself first and its displaced partner second.
void Project_Point_Pairs(const Matrix4x4_template<float> &matrix, const float *const xs, const float *const ys,
                         const float *const zs, const float *const dxs, const float *const dys, const float *const dzs,
                         const float k, void *const out, const uInt32 stride, const uInt32 n,
                         const Viewport_record &viewport) {
  for (uInt32 i = 0; i < n; ++i) {
    const Vec3<float> p = {xs[i], ys[i], zs[i]};
    // The displacement is subtracted: x = 10, dx = 2 and k = 3 give 4.
    const Vec3<float> q = {p.x - k * dxs[i], p.y - k * dys[i], p.z - k * dzs[i]};
    Vec4<float> result;
    Matrix4x4_Transform_Point(matrix, p, result);
    Write_Record(out, stride, 2 * i, Project_Vec4(result, viewport));
    Matrix4x4_Transform_Point(matrix, q, result);
    Write_Record(out, stride, 2 * i + 1, Project_Vec4(result, viewport));
  }
}

void Gather_Doublewords(const uInt64 *const values, const uInt16 *const indices, const uInt32 n, void *const out,
                        const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Write_Record(out, stride, i, values[indices[i]]);
  }
}

// Divides each component by the length, so (3,0,4) becomes (0.6,0,0.8). Multiplying by a rounded
// reciprocal could differ in the last bit. There is no test for a zero length, where 0/0 would
// make every component not a number.
void Normalise_Vec3_Array(Vec3<float> *const v, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    const float length = std::sqrt(v[i].Dot(v[i]));
    v[i] = {v[i].x / length, v[i].y / length, v[i].z / length};
  }
}

void Transform_Vec3_Array_In_Place(Vec3<float> *const v, const Matrix3x4_template<float> &matrix, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    // The same element is both source and destination, so this relies on Matrix3x4_Transform_Point
    // reading the whole point before it writes.
    Matrix3x4_Transform_Point(v[i], matrix, v[i]);
  }
}

// t is not clamped, so values outside 0 to 1 extrapolate; from 2 to 10, t = 0.25 gives 4 and t =
// 1.5 gives 14. Each element is computed before it is stored, so out may be a or b itself.
void Lerp_Vec3_Arrays(Vec3<float> *const out, const Vec3<float> *const a, const float t, const Vec3<float> *const b,
                      const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    out[i] = {a[i].x + t * (b[i].x - a[i].x), a[i].y + t * (b[i].y - a[i].y), a[i].z + t * (b[i].z - a[i].z)};
  }
}

uInt32 Copy_Vec3_Array(Vec3<float> *const dst, const Vec3<float> *const src, const uInt32 n) {
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Vec3<float>);
  // memmove rather than memcpy, because the slot allows overlapping ranges.
  std::memmove(dst, src, bytes);
  return static_cast<uInt32>(bytes);
}

void Dot_Vec3_Array(const Vec3<float> *const v, const Vec3<float> &d, float *const out, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    out[i] = v[i].Dot(d);
  }
}

// Codes index the palette unchecked, so it must have an entry for every code that occurs.
void Expand_Palette_Normals(Vec3<float> *const out, const uInt8 *const codes, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    out[i] = Normal_Palette[codes[i]];
  }
}

// Three vertices share a word, so each stream needs n / 3 words rounded up: 4 vertices need 2.
// Vertex 4 uses word 1, bits 10 to 20.
void Decode_Packed_Positions(Vec3<float> *const out, const Packed_Position_Stream &xs, const Packed_Position_Stream &ys,
                             const Packed_Position_Stream &zs, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    out[i] = {Decode_Packed_Coordinate(xs, i), Decode_Packed_Coordinate(ys, i), Decode_Packed_Coordinate(zs, i)};
  }
}

// Each axis has its own pair of streams and its own weight. Coordinates are decoded before
// blending because the two frames may differ in base and scale, so their raw fields are not
// comparable.
void Blend_Packed_Positions(Vec3<float> *const out, const Packed_Position_Stream &xa, const Packed_Position_Stream &xb,
                            const float tx, const Packed_Position_Stream &ya, const Packed_Position_Stream &yb,
                            const float ty, const Packed_Position_Stream &za, const Packed_Position_Stream &zb,
                            const float tz, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    out[i] = {Blend_Packed_Coordinate(xa, xb, tx, i), Blend_Packed_Coordinate(ya, yb, ty, i),
              Blend_Packed_Coordinate(za, zb, tz, i)};
  }
}

void Gather_Vec3(const Vec3<float> *const v, const uInt16 *const indices, const uInt32 n, void *const out,
                 const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Write_Record(out, stride, i, v[indices[i]]);
  }
}

void Transform_Vec3_Array(Vec3<float> *const out, const Vec3<float> *const in, const uInt32 n,
                          const Matrix3x4_template<float> &matrix) {
  for (uInt32 i = 0; i < n; ++i) {
    Matrix3x4_Transform_Point(out[i], matrix, in[i]);
  }
}

void Blend_Palette_Normals(Vec3<float> *const out, const uInt8 *const codes_a, const float t,
                           const uInt8 *const codes_b, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    const Vec3<float> &pa = Normal_Palette[codes_a[i]];
    const Vec3<float> &pb = Normal_Palette[codes_b[i]];
    out[i] = {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z)};
  }
}

// Stands in for Blend_Palette_Normals when interpolation is off. It keeps the same signature to
// fit the slot, but leaves the weight and the second code list unread.
void Copy_Palette_Normals(Vec3<float> *const out, const uInt8 *const codes_a, const float, const uInt8 *const,
                          const uInt32 n) {
  Expand_Palette_Normals(out, codes_a, n);
}

void Gather_Vec4(const Vec4<float> *const records, const uInt16 *const indices, const uInt32 n, void *const out,
                 const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Write_Record(out, stride, i, records[indices[i]]);
  }
}

// The 32-bit indices reach records past 65535, the limit of the 16-bit indices in Gather_Vec4.
void Gather_Vec4_By_Int(const Vec4<float> *const records, const uInt32 *const indices, const uInt32 n, void *const out,
                        const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Write_Record(out, stride, i, records[indices[i]]);
  }
}

void Copy_Vec4_List(const Vec4_List_Record *const first, const uInt32 n, void *const out, const uInt32 stride) {
  const Vec4_List_Record *record = first;
  // Ends at n or at the end of the list, whichever comes first. With n = 5 and three records,
  // output records 3 and 4 keep their old contents, and the caller is not told how many were
  // written.
  for (uInt32 i = 0; i < n && record != nullptr; ++i) {
    Write_Record(out, stride, i, record->payload);
    record = record->next;
  }
}

// Leaves the result undivided. The unused viewport is there because this slot shares its function
// type with Transform_Project_Point.
void Transform_Point_4x4(Vec4<float> &out, const Vec3<float> &p, const Matrix4x4_template<float> &matrix,
                         const Viewport_record &) {
  Matrix4x4_Transform_Point(matrix, p, out);
}

void Transform_Points_4x4(Vec4<float> *const out, const Vec3<float> *const p, const uInt32 n,
                          const Matrix4x4_template<float> &matrix, const Viewport_record &) {
  for (uInt32 i = 0; i < n; ++i) {
    Matrix4x4_Transform_Point(matrix, p[i], out[i]);
  }
}

// Overwrites the first 16 bytes of each record and leaves the rest of the stride alone. There is
// no test for w = 0, so callers must keep such points out.
void Project_Vec4_Array(void *const v, const uInt32 n, const uInt32 stride, const Viewport_record &viewport) {
  unsigned char *const bytes = static_cast<unsigned char *>(v);
  for (uInt32 i = 0; i < n; ++i) {
    Vec4<float> record;
    // Copied out first, because all four results depend on w, and v need not be aligned for a
    // Vec4.
    std::memcpy(&record, bytes + static_cast<std::size_t>(i) * stride, sizeof record);
    Write_Record(v, stride, i, Project_Vec4(record, viewport));
  }
}

// With a viewport of sx 320, sy 240 and zero offsets, a clip position of (1,1,1,2) has r = 0.5 and
// lands at x = 1.5 * 320 = 480, y = 0.5 * 240 = 120, with z and the last component both 0.5.
void Transform_Project_Point(Vec4<float> &out, const Vec3<float> &p, const Matrix4x4_template<float> &matrix,
                             const Viewport_record &viewport) {
  Vec4<float> clip;
  Matrix4x4_Transform_Point(matrix, p, clip);
  out = Project_Vec4(clip, viewport);
}

void Transform_Project_Points(Vec4<float> *const out, const Vec3<float> *const p, const uInt32 n,
                              const Matrix4x4_template<float> &matrix, const Viewport_record &viewport) {
  for (uInt32 i = 0; i < n; ++i) {
    Transform_Project_Point(out[i], p[i], matrix, viewport);
  }
}

// Keeps the position from before the division, whose w can no longer be read directly from the
// projected record. clip and out must be separate arrays, or the projection would replace the kept
// value.
void Transform_Project_Points_Keep(const Vec3<float> *const p, Vec4<float> *const clip, Vec4<float> *const out,
                                   const Matrix4x4_template<float> &matrix, const Viewport_record &viewport, const uInt32 n) {
  for (uInt32 i = 0; i < n; ++i) {
    Matrix4x4_Transform_Point(matrix, p[i], clip[i]);
    out[i] = Project_Vec4(clip[i], viewport);
  }
}

}  // namespace

// Fills all 33 slots and nothing else; cpu_level and feature_word stay as they are.
// Install_Vector_Kernels calls this first, so that a later set can replace some entries and leave
// the others usable. Running it last would undo the faster forms.
void Install_Reference_Vector_Kernels(Vector_Kernels &table, const bool interpolate_vertex_normals) {
  table.Gather_Colour_Pairs = Gather_Colour_Pairs;
  table.Gather_Words = Gather_Words;
  table.Light_Colours = Light_Colours;
  table.Specular_Colours = Specular_Colours;
  table.Transform_Points_Split_4x4 = Transform_Points_Split_4x4;
  table.Project_Point_Pairs = Project_Point_Pairs;
  table.Gather_Doublewords = Gather_Doublewords;
  table.Normalise_Vec3_Array = Normalise_Vec3_Array;
  table.Transform_Vec3_Array_In_Place = Transform_Vec3_Array_In_Place;
  table.Lerp_Vec3_Arrays = Lerp_Vec3_Arrays;
  table.Copy_Vec3_Array = Copy_Vec3_Array;
  table.Dot_Vec3_Array = Dot_Vec3_Array;
  table.Expand_Palette_Normals = Expand_Palette_Normals;
  table.Decode_Packed_Positions = Decode_Packed_Positions;
  table.Blend_Packed_Positions = Blend_Packed_Positions;
  table.Gather_Vec3 = Gather_Vec3;
  table.Transform_Vec3_Array = Transform_Vec3_Array;
  // The option is settled once here, so callers use the slot the same way in either case and no
  // loop tests it.
  table.Blend_Palette_Normals = interpolate_vertex_normals ? Blend_Palette_Normals : Copy_Palette_Normals;
  table.Gather_Vec4 = Gather_Vec4;
  table.Gather_Vec4_By_Int = Gather_Vec4_By_Int;
  table.Copy_Vec4_List = Copy_Vec4_List;
  table.Transform_Point_4x4 = Transform_Point_4x4;
  table.Transform_Points_4x4 = Transform_Points_4x4;
  table.Project_Vec4_Array = Project_Vec4_Array;
  table.Transform_Project_Point = Transform_Project_Point;
  table.Transform_Project_Points = Transform_Project_Points;
  table.Transform_Project_Points_Keep = Transform_Project_Points_Keep;
  table.Rotation_From_Angles = Rotation_From_Angles;
  // The array transforms above call this function by name, not through the table, so putting
  // another form in this slot leaves them unchanged.
  table.Matrix3x4_Transform_Point = Matrix3x4_Transform_Point;
  table.Matrix3x4_Multiply = Matrix3x4_Multiply;
  table.Matrix3x4_Multiply_4x4 = Matrix3x4_Multiply_4x4;
  table.Matrix4x4_Transform_Vec4 = Matrix4x4_Transform_Vec4;
  table.Matrix4x4_Multiply = Matrix4x4_Multiply;
}
