#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class Cached_material;
class Rasteriser_driver;
class Sky;
class Vertex_staging;
struct Render_context;
namespace DirectX_8 {
class Driver;
}

// Draws the sky's five faces on a unit cube around the camera. The cube is
// built once as grids of unit vectors; the side faces bend so that every row
// of points keeps one elevation, and their lowest rows fade into the fog.
class Sky_box_renderer {
 public:
  enum Face : uint32_t { POSITIVE_X = 0, NEGATIVE_X, POSITIVE_Z, NEGATIVE_Z, TOP, BOTTOM, FACE_COUNT };
  static constexpr uint32_t DEFAULT_GRID = 10;

  // grid points along each side of a face, at least 2.
  explicit Sky_box_renderer(uint32_t grid = DEFAULT_GRID);
  ~Sky_box_renderer();
  Sky_box_renderer(const Sky_box_renderer &) = delete;
  Sky_box_renderer &operator=(const Sky_box_renderer &) = delete;

  // The sky of the context through its camera; faces without a material are
  // skipped, and without a top neither top nor bottom is drawn.
  void Draw(Rasteriser_driver &driver, const Render_context &context);

  // The faces a sky has materials for, in drawing order: +x, -x, +z, -z,
  // then top and bottom, both with the top's material.
  struct Face_material {
    Face face;
    Cached_material *material;
  };
  static std::vector<Face_material> Faces_To_Draw(const Sky &sky);

  uint32_t Grid() const { return grid; }
  // Row by row, grid x grid points each.
  std::span<const Vec3<float>> Points(Face face) const;
  std::span<const Vec2<float>> Side_Coordinates() const { return sideCoordinates; }
  std::span<const Vec2<float>> Top_Coordinates() const { return topCoordinates; }
  // Two triangles per grid cell, shared by every face.
  std::span<const uint16_t> Indices() const { return indices; }
  // The point before it was made unit length: 0.5 on the cube's top edge.
  static float Side_Height(float h, float t);

 private:
  void Build();
  // specular is every vertex's fog, except on a side face, whose lowest
  // rows fade into the fog.
  void Draw_Face(DirectX_8::Driver &driver, const Vertex_staging &staging, Face face, Cached_material *material,
                 std::span<const Vec2<float>> coordinates, bool side, uint32_t specular);

  const uint32_t grid;
  std::array<Vec3<float> *, FACE_COUNT> points{};
  std::vector<Vec2<float>> sideCoordinates;
  std::vector<Vec2<float>> topCoordinates;
  std::vector<uint16_t> indices;
};
