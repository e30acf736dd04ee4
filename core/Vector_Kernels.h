#pragma once

#include "core/Integer_Types.h"
#include "core/Matrix3x4_template.h"
#include "core/Matrix4x4_template.h"
#include "core/Vec3.h"
#include "core/Vec4.h"

// The array routines that the renderer, the scene and the terrain spend their
// time in, gathered in one table built once at start-up. A portable reference
// form fills every entry; on a processor with MMX three entries are replaced
// by MMX forms, and with SSE as well some more by SSE forms. Callers always go
// through the table, so every form of an entry gives the same results (the
// SSE forms keep the reference forms' order of operations, so they agree to
// the bit; the MMX lighting works in integers and agrees up to rounding).
//
// Records written "at a stride" lie stride bytes apart, so that a routine can
// fill one field of an interleaved vertex buffer; packed arrays have no gaps.
// A count of 0 writes nothing, and no form reads or writes past its n-th
// element.

// {sx, sy, ox, oy}: half width and half height of the target in pixels and
// the pixel offsets of its centre. Screen y grows downward.
struct Viewport_record {
  float sx;
  float sy;
  float ox;
  float oy;
};

// One axis of packed animation positions. Word k holds the coordinates of
// vertices 3k, 3k+1 and 3k+2 in bits 0-9, 10-20 and 21-31; the 10-bit field
// decodes as base + scale10 * q, the 11-bit fields as base + scale11 * q.
struct Packed_Position_Stream {
  float base;
  float scale10;
  float scale11;
  const uInt32 *words;
};

// A linked list of 16-byte payloads.
struct Vec4_List_Record {
  Vec4<float> payload;
  const Vec4_List_Record *next;
};

// The engine options that decide which forms are installed. They are read
// once, when the table is built.
struct Vector_Kernel_Options {
  // Keeps the reference forms whatever the processor.
  bool reference_vectors = false;
  // Blend_Palette_Normals interpolates between its two code lists; when off it
  // copies the first list's normals.
  bool interpolate_vertex_normals = true;
};

struct Vector_Kernels {
  using Gather_Colour_Pairs_Function = void (*)(uInt32 n, const uInt32 *colours, uInt32 constant, const uInt16 *indices,
                                                void *out, uInt32 stride);
  using Gather_Words_Function = void (*)(uInt32 n, const uInt32 *words, const uInt16 *indices, void *out,
                                         uInt32 stride);
  using Light_Colours_Function = void (*)(uInt32 *out, const float *intensities, uInt32 n, uInt32 light, uInt32 base);
  using Specular_Colours_Function = void (*)(uInt32 *out, const Vec3<float> *normals, const Vec3<float> &light,
                                             uInt32 mask, uInt32 n, const Vec3<float> &view, uInt32 colour);
  using Transform_Points_Split_4x4_Function = void (*)(const Matrix4x4_template<float> &matrix, const float *xs,
                                                       const float *ys, const float *zs, void *out, uInt32 stride,
                                                       uInt32 n);
  using Project_Point_Pairs_Function = void (*)(const Matrix4x4_template<float> &matrix, const float *xs,
                                                const float *ys, const float *zs, const float *dxs, const float *dys,
                                                const float *dzs, float k, void *out, uInt32 stride, uInt32 n,
                                                const Viewport_record &viewport);
  using Gather_Doublewords_Function = void (*)(const uInt64 *values, const uInt16 *indices, uInt32 n, void *out,
                                               uInt32 stride);
  using Normalise_Vec3_Array_Function = void (*)(Vec3<float> *v, uInt32 n);
  using Transform_Vec3_Array_In_Place_Function = void (*)(Vec3<float> *v, const Matrix3x4_template<float> &matrix,
                                                          uInt32 n);
  using Lerp_Vec3_Arrays_Function = void (*)(Vec3<float> *out, const Vec3<float> *a, float t, const Vec3<float> *b,
                                             uInt32 n);
  using Copy_Vec3_Array_Function = uInt32 (*)(Vec3<float> *dst, const Vec3<float> *src, uInt32 n);
  using Dot_Vec3_Array_Function = void (*)(const Vec3<float> *v, const Vec3<float> &d, float *out, uInt32 n);
  using Expand_Palette_Normals_Function = void (*)(Vec3<float> *out, const uInt8 *codes, uInt32 n);
  using Decode_Packed_Positions_Function = void (*)(Vec3<float> *out, const Packed_Position_Stream &xs,
                                                    const Packed_Position_Stream &ys, const Packed_Position_Stream &zs,
                                                    uInt32 n);
  using Blend_Packed_Positions_Function = void (*)(Vec3<float> *out, const Packed_Position_Stream &xa,
                                                   const Packed_Position_Stream &xb, float tx,
                                                   const Packed_Position_Stream &ya, const Packed_Position_Stream &yb,
                                                   float ty, const Packed_Position_Stream &za,
                                                   const Packed_Position_Stream &zb, float tz, uInt32 n);
  using Gather_Vec3_Function = void (*)(const Vec3<float> *v, const uInt16 *indices, uInt32 n, void *out,
                                        uInt32 stride);
  using Transform_Vec3_Array_Function = void (*)(Vec3<float> *out, const Vec3<float> *in, uInt32 n,
                                                 const Matrix3x4_template<float> &matrix);
  using Blend_Palette_Normals_Function = void (*)(Vec3<float> *out, const uInt8 *codes_a, float t, const uInt8 *codes_b,
                                                  uInt32 n);
  using Gather_Vec4_Function = void (*)(const Vec4<float> *records, const uInt16 *indices, uInt32 n, void *out,
                                        uInt32 stride);
  using Gather_Vec4_By_Int_Function = void (*)(const Vec4<float> *records, const uInt32 *indices, uInt32 n, void *out,
                                               uInt32 stride);
  using Copy_Vec4_List_Function = void (*)(const Vec4_List_Record *first, uInt32 n, void *out, uInt32 stride);
  using Transform_Point_4x4_Function = void (*)(Vec4<float> &out, const Vec3<float> &p,
                                                const Matrix4x4_template<float> &matrix, const Viewport_record &viewport);
  using Transform_Points_4x4_Function = void (*)(Vec4<float> *out, const Vec3<float> *p, uInt32 n,
                                                 const Matrix4x4_template<float> &matrix, const Viewport_record &viewport);
  using Project_Vec4_Array_Function = void (*)(void *v, uInt32 n, uInt32 stride, const Viewport_record &viewport);
  using Transform_Project_Points_Keep_Function = void (*)(const Vec3<float> *p, Vec4<float> *clip, Vec4<float> *out,
                                                          const Matrix4x4_template<float> &matrix,
                                                          const Viewport_record &viewport, uInt32 n);
  using Rotation_From_Angles_Function = void (*)(Matrix3x4_template<float> &matrix, float alpha, float beta);
  using Matrix3x4_Transform_Point_Function = void (*)(Vec3<float> &out, const Matrix3x4_template<float> &matrix,
                                                      const Vec3<float> &p);
  using Matrix3x4_Multiply_Function = void (*)(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &a,
                                               const Matrix3x4_template<float> &b);
  using Matrix3x4_Multiply_4x4_Function = void (*)(Matrix4x4_template<float> &out, const Matrix3x4_template<float> &a,
                                                   const Matrix4x4_template<float> &b);
  using Matrix4x4_Transform_Vec4_Function = void (*)(Vec4<float> &out, const Matrix4x4_template<float> &matrix,
                                                     const Vec4<float> &v);
  using Matrix4x4_Multiply_Function = void (*)(Matrix4x4_template<float> &out, const Matrix4x4_template<float> &a,
                                               const Matrix4x4_template<float> &b);

  static constexpr int Slot_Count = 33;

  // 0 none, 1 MMX, 2 SSE, 3 SSE2, 4 and 5 the other vendor's extensions
  // without usable SSE.
  Int32 cpu_level = 0;
  // EDX of CPUID function 1; 0 without CPUID.
  uInt32 feature_word = 0;

  // The slots, in their fixed order.
  // out record i = {colours[indices[i]], constant}.
  Gather_Colour_Pairs_Function Gather_Colour_Pairs = nullptr;
  // out record i = words[indices[i]].
  Gather_Words_Function Gather_Words = nullptr;
  // base where the intensity is not positive, else base plus the light scaled
  // by the intensity, saturating per channel; alpha 0. The MMX form scales
  // by i = round(255 * I) as (i * c) >> 8 and keeps base's alpha.
  Light_Colours_Function Light_Colours = nullptr;
  // The colour scaled by the cube of the reflection's alignment with the view,
  // 0 facing away, OR-ed with mask.
  Specular_Colours_Function Specular_Colours = nullptr;
  // out record i = [xs[i], ys[i], zs[i], 1] * M as a Vec4.
  Transform_Points_Split_4x4_Function Transform_Points_Split_4x4 = nullptr;
  // Two records per point: the projection of P and of P - k*(dxs, dys, dzs).
  Project_Point_Pairs_Function Project_Point_Pairs = nullptr;
  // out record i = values[indices[i]].
  Gather_Doublewords_Function Gather_Doublewords = nullptr;
  // In place; zero vectors are not allowed.
  Normalise_Vec3_Array_Function Normalise_Vec3_Array = nullptr;
  Transform_Vec3_Array_In_Place_Function Transform_Vec3_Array_In_Place = nullptr;
  // out[i] = a[i] + t*(b[i] - a[i]).
  Lerp_Vec3_Arrays_Function Lerp_Vec3_Arrays = nullptr;
  // Overlapping ranges allowed; returns the bytes copied.
  Copy_Vec3_Array_Function Copy_Vec3_Array = nullptr;
  // out[i] = v[i].d.
  Dot_Vec3_Array_Function Dot_Vec3_Array = nullptr;
  // out[i] = Normal_Palette[codes[i]].
  Expand_Palette_Normals_Function Expand_Palette_Normals = nullptr;
  Decode_Packed_Positions_Function Decode_Packed_Positions = nullptr;
  // Two frames decoded and blended per axis: x = xA + tx*(xB - xA).
  Blend_Packed_Positions_Function Blend_Packed_Positions = nullptr;
  // out record i = v[indices[i]].
  Gather_Vec3_Function Gather_Vec3 = nullptr;
  // out[i] = M*[in[i], 1].
  Transform_Vec3_Array_Function Transform_Vec3_Array = nullptr;
  // out[i] = pa + t*(pb - pa) of the two codes' palette normals.
  Blend_Palette_Normals_Function Blend_Palette_Normals = nullptr;
  // out record i = records[indices[i]].
  Gather_Vec4_Function Gather_Vec4 = nullptr;
  Gather_Vec4_By_Int_Function Gather_Vec4_By_Int = nullptr;
  // Copies the payloads of n list records, stopping early at the list's end.
  Copy_Vec4_List_Function Copy_Vec4_List = nullptr;
  // [p, 1] * M; the viewport is not used.
  Transform_Point_4x4_Function Transform_Point_4x4 = nullptr;
  Transform_Points_4x4_Function Transform_Points_4x4 = nullptr;
  // Each record at the stride projected in place.
  Project_Vec4_Array_Function Project_Vec4_Array = nullptr;
  Transform_Point_4x4_Function Transform_Project_Point = nullptr;
  Transform_Points_4x4_Function Transform_Project_Points = nullptr;
  // clip[i] = [p[i], 1] * M and out[i] its projection.
  Transform_Project_Points_Keep_Function Transform_Project_Points_Keep = nullptr;
  Rotation_From_Angles_Function Rotation_From_Angles = nullptr;
  Matrix3x4_Transform_Point_Function Matrix3x4_Transform_Point = nullptr;
  Matrix3x4_Multiply_Function Matrix3x4_Multiply = nullptr;
  Matrix3x4_Multiply_4x4_Function Matrix3x4_Multiply_4x4 = nullptr;
  Matrix4x4_Transform_Vec4_Function Matrix4x4_Transform_Vec4 = nullptr;
  Matrix4x4_Multiply_Function Matrix4x4_Multiply = nullptr;

  // 1: any level; 2: SSE; 3: SSE2; 4, 5: the other vendor's levels; any other
  // n is true.
  bool Has_Cpu_Level(Int32 n) const;
};

// The table every caller reads, built on first use (and by a start-up
// initialiser, so it exists before main) with the default options.
const Vector_Kernels &Get_Vector_Kernels();
// Has_Cpu_Level of the table every caller reads.
bool Has_Cpu_Level(Int32 n);

// Detects the processor into the table, then installs its forms.
void Select_Vector_Kernels(Vector_Kernels &table, const Vector_Kernel_Options &options);
// Installs the forms for the table's cpu level: the reference set in every
// slot, then, unless the options keep the reference forms, the MMX set at
// any level but 0 and the SSE set where the level has SSE.
void Install_Vector_Kernels(Vector_Kernels &table, const Vector_Kernel_Options &options);

// The processor's level from the EDX features of CPUID function 1.
Int32 Cpu_Level_From_Features(uInt32 feature_word, bool sse_usable);
// Fills the table's feature word and cpu level from this processor.
void Detect_Cpu_Level(Vector_Kernels &table);

// Installers of one set each, used by Install_Vector_Kernels.
void Install_Reference_Vector_Kernels(Vector_Kernels &table, bool interpolate_vertex_normals);
// False, nothing installed, where this build has no such forms.
bool Install_Mmx_Vector_Kernels(Vector_Kernels &table);
bool Install_Sse_Vector_Kernels(Vector_Kernels &table, bool interpolate_vertex_normals);
