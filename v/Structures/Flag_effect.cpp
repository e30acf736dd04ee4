/*
 * Moves a grid of cloth vertices with two sine waves and writes them out as vertex and index
 * streams for a material to draw. The shorter constructor makes the grid, light and highlight; the
 * longer one adds the material and camera that Render needs. Transform_Vertices moves the cloth
 * before projecting it, while lighting and sphere map coordinates read the normals of the latest
 * move, so they match a frame only when filled after it.
 */
#include "v/Structures/Flag_effect.h"

#include "core/Vec3_Arithmetic.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Flag_effect_spherical_map.h"
#include "v/Structures/Sphere_map_dynamic_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The cloth's wave repeats after this many milliseconds (100 000 pi).
constexpr uint32_t PERIOD = 314159;
// The highlight sphere map's side in texels.
constexpr uint32_t HIGHLIGHT_SIDE = 128;
// The cloth spans 100 units along its longer side.
constexpr float EXTENT = 100.0f;
// The field of view the flag is drawn with, in radians.
constexpr float FIELD_OF_VIEW = 1.15f;

Vec3<float> Minus(const Vec3<float> &a, const Vec3<float> &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3<float> Normalised(const Vec3<float> &v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vec3<float>{v.x / length, v.y / length, v.z / length} : Vec3<float>{0.0f, 0.0f, -1.0f};
}

// Touches only the bytes of the value in its slot, so several streams can share one interleaved
// buffer. memcpy needs no alignment; T must be trivially copyable and the stride no smaller than
// T.
template <typename T>
void Put(void *out, const uint32_t stride, const uint32_t index, const T &value) {
  std::memcpy(static_cast<uint8_t *>(out) + static_cast<size_t>(index) * stride, &value, sizeof value);
}

}  // namespace

// Members initialise in declaration order, so the clamped sizes are ready for the spacing and the
// arrays. A bare width here is the unclamped parameter, hence this->width. A 20 by 10 grid gets a
// spacing of 100 / 20 = 5.
Flag_effect::Flag_effect(Rasteriser_driver &driver, const uint32_t width, const uint32_t height)
    : width(std::max(width, 2u)),
      height(std::max(height, 2u)),
      spacing(EXTENT / static_cast<float>(std::max(this->width, this->height))),
      lightDirection(Normalised({-1.0f, 0.0f, -1.0f})),
      positions(static_cast<size_t>(this->width) * this->height),
      normals(positions.size()),
      transformed(positions.size()),
      highlight(std::make_unique<Flag_effect_spherical_map>(driver, HIGHLIGHT_SIDE, lightDirection)),
      driver(driver) {
  highlight->Texture();
  Move_Cloth(0);
}

Flag_effect::Flag_effect(Rasteriser_driver &driver, const uint32_t width, const uint32_t height,
                         Display_system &display, const std::string &textureName)
    : Flag_effect(driver, width, height) {
  materials = &display.Materials();
  material = materials->Get_By_Base_Name(textureName, false, false, false, true, nullptr, 0, 0, 0,
                                         highlight->Texture().Driver_Part(), 1);
  camera = std::make_unique<Camera>(display.Options());
  // Back just far enough for the options' field of view to take in the
  // cloth; the wider one it then draws with leaves a margin round it.
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  matrix.m[0][3] = EXTENT / 2.0f;
  matrix.m[1][3] = EXTENT / 2.0f;
  // Half the extent over the tangent of half the angle: a 90 degree view would stand 50 units
  // back. The angle must be read here, before Set_Field_Of_View replaces it.
  matrix.m[2][3] = -EXTENT / 2.0f / std::tan(camera->Field_Of_View() / 2.0f);
  camera->Set_Matrix(matrix);
  camera->Set_Field_Of_View(FIELD_OF_VIEW);
}

// The body runs before members are destroyed, so the material is released while its highlight
// still exists. Without a display there is no cache and nothing to release.
Flag_effect::~Flag_effect() {
  if (materials != nullptr) {
    materials->Release(material);
  }
}

void Flag_effect::Render(const uint32_t time) {
  // An effect made without a display has no camera either, so this test also guards the camera
  // calls below.
  if (material == nullptr || material->Material() == nullptr) {
    return;
  }
  camera->Update_Projection(driver);
  material->Material()->Draw_Surface(driver, *material, *this, time, camera->Stacks().Combined().Top());
}

void Flag_effect::Move_Cloth(const uint32_t time) {
  // The phase grows by 0.0025 radians a millisecond, so one period is about 785.4 radians, 125
  // full turns, and the wrap shows no jump.
  const float t = static_cast<float>(time % PERIOD) * 0.25f;
  const float w = static_cast<float>(width);
  for (uint32_t i = 0; i < height; ++i) {
    for (uint32_t j = 0; j < width; ++j) {
      const float x = static_cast<float>(j) * spacing;
      const float y = static_cast<float>(height - i) * spacing;
      const float l = std::hypot(0.04f * x, 0.2f * (EXTENT - y));
      // The pole holds column 0; the swing grows toward the free edge.
      const float a1 = 2.0f * static_cast<float>(j) / w;
      const float a2 = 4.0f * static_cast<float>(j) / w;
      const float z = a1 * std::sin(0.01f * (t - 30.0f * l)) + a2 * std::sin(0.01f * (t - 20.0f * x + 32.3f));
      positions[i * width + j] = {x, y, z};
    }
  }
  // A second pass, because a normal reads neighbours on all four sides, which must already be at
  // the new time. Border vertices lack a neighbour and take the flat normal.
  for (uint32_t i = 0; i < height; ++i) {
    for (uint32_t j = 0; j < width; ++j) {
      const bool border = i == 0 || j == 0 || i == height - 1 || j == width - 1;
      normals[i * width + j] = border ? Vec3<float>{0.0f, 0.0f, -1.0f} : Interior_Normal(i, j);
    }
  }
}

// Sums two unscaled cross products, so the larger facet weighs more. Their operand order sets the
// facing: on flat cloth each product points along negative z, giving (0, 0, -1) like the border.
// Valid only off the border.
Vec3<float> Flag_effect::Interior_Normal(const uint32_t i, const uint32_t j) const {
  const Vec3<float> &p = positions[i * width + j];
  const Vec3<float> left = Minus(positions[i * width + j - 1], p);
  const Vec3<float> right = Minus(positions[i * width + j + 1], p);
  const Vec3<float> up = Minus(positions[(i - 1) * width + j], p);
  const Vec3<float> down = Minus(positions[(i + 1) * width + j], p);
  const Vec3<float> a = Vec3_Cross(left, up);
  const Vec3<float> b = Vec3_Cross(right, down);
  return Normalised({a.x + b.x, a.y + b.y, a.z + b.z});
}

void Flag_effect::Fill_Texture_Coords(void *const out, const uint32_t stride) const {
  const float du = 1.0f / static_cast<float>(width);
  const float dv = 1.0f / static_cast<float>(height);
  float v = 0.0f;
  for (uint32_t i = 0; i < height; ++i, v += dv) {
    float u = 0.0f;
    for (uint32_t j = 0; j < width; ++j, u += du) {
      const float uv[2] = {u, v};
      Put(out, stride, i * width + j, uv);
    }
  }
}

void Flag_effect::Fill_Sphere_Map_Coords(void *const out, const uint32_t stride) const {
  for (uint32_t k = 0; k < normals.size(); ++k) {
    const float uv[2] = {(normals[k].x + 1.0f) / 2.0f, (normals[k].y + 1.0f) / 2.0f};
    Put(out, stride, k, uv);
  }
}

void Flag_effect::Light_Vertices(void *const out, const uint32_t stride) const {
  const Vec3<float> &l = lightDirection;
  for (uint32_t k = 0; k < normals.size(); ++k) {
    const Vec3<float> &n = normals[k];
    const float b = n.x * l.x + n.y * l.y + n.z * l.z;
    // Cloth turned from the light is clamped to black before the unsigned conversion. The flat
    // normal gives b = 0.707, so c = 180 and the word is 0x80B4B4B4.
    const uint32_t c = b > 0.0f ? static_cast<uint32_t>(std::lround(b * 255.0f)) : 0u;
    const uint32_t argb = 0x80000000u | c << 16 | c << 8 | c;
    Put(out, stride, k, argb);
  }
}

// Splits each cell along the edge from k + 1 to k + width. With width 3 and base 0 the first cell
// gives 0, 1, 3 and 3, 1, 4. Base plus Vertex_Count() must not exceed 65536, or indices wrap.
void Flag_effect::Fill_Indices(uint16_t *out, const uint16_t base) const {
  for (uint32_t i = 0; i + 1 < height; ++i) {
    for (uint32_t j = 0; j + 1 < width; ++j) {
      const uint32_t k = base + i * width + j;
      for (const uint32_t index : {k, k + 1, k + width, k + width, k + 1, k + width + 1}) {
        *out++ = static_cast<uint16_t>(index);
      }
    }
  }
}

void Flag_effect::Transform_Vertices(const uint32_t time, const Matrix4x4_template<float> &viewProjection,
                                     const Viewport_record &viewport, void *const out, const uint32_t stride) {
  Move_Cloth(time);
  Get_Vector_Kernels().Transform_Points_4x4(transformed.data(), positions.data(),
                                            static_cast<uInt32>(positions.size()), viewProjection, viewport);
  for (uint32_t k = 0; k < transformed.size(); ++k) {
    Put(out, stride, k, transformed[k]);
  }
}
