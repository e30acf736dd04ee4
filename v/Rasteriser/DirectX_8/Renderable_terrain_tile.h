#pragma once

#include <cstdint>

// One tile waiting in a bucket. The corner indices point into the frame's
// vertex arrays; corner (x + 1, z + 1) is the index after corner (x, z + 1).
struct Renderable_terrain_tile {
  // Flag bits; the augmentation fills them.
  static constexpr uint32_t AUGMENTED = 0x1;
  static constexpr uint32_t DIAGONAL = 0x2;
  static constexpr uint32_t EDGE_LEFT = 0x4;
  static constexpr uint32_t EDGE_FAR = 0x8;
  static constexpr uint32_t EDGE_RIGHT = 0x10;
  static constexpr uint32_t EDGE_NEAR = 0x20;
  static constexpr uint32_t FIRST_COUNT_SHIFT = 6;
  static constexpr uint32_t SECOND_COUNT_SHIFT = 11;
  static constexpr uint32_t COUNT_MASK = 0x1F;
  // A tile of a tile-list draw cut to its texture's quadrilateral: the
  // corners each of its two triangles keeps (0, or 3 to 7).
  static constexpr uint32_t QUAD_CLIPPED = 0x10000;
  static constexpr uint32_t CLIP_FIRST_SHIFT = 17;
  static constexpr uint32_t CLIP_SECOND_SHIFT = 20;
  static constexpr uint32_t CLIP_COUNT_MASK = 0x7;

  uint16_t x = 0;
  uint16_t z = 0;
  // 32 bits each: a whole large map seen from above has more than 65536
  // frame vertices.
  uint32_t corner00 = 0;
  uint32_t corner10 = 0;
  uint32_t corner01 = 0;
  uint32_t flags = 0;

  uint32_t First_Count() const { return (flags >> FIRST_COUNT_SHIFT) & COUNT_MASK; }
  uint32_t Second_Count() const { return (flags >> SECOND_COUNT_SHIFT) & COUNT_MASK; }
  uint32_t Clipped_Count(const uint32_t triangle) const {
    return (flags >> (triangle == 0 ? CLIP_FIRST_SHIFT : CLIP_SECOND_SHIFT)) & CLIP_COUNT_MASK;
  }
  // What the tile adds to its bucket.
  uint32_t Vertex_Count() const {
    if ((flags & QUAD_CLIPPED) != 0) {
      return Clipped_Count(0) + Clipped_Count(1);
    }
    return (flags & AUGMENTED) == 0 ? 4 : 4 + First_Count() + Second_Count();
  }
  uint32_t Triangle_Count() const {
    if ((flags & QUAD_CLIPPED) != 0) {
      const uint32_t first = Clipped_Count(0);
      const uint32_t second = Clipped_Count(1);
      return (first >= 3 ? first - 2 : 0) + (second >= 3 ? second - 2 : 0);
    }
    if ((flags & AUGMENTED) == 0) {
      return 2;
    }
    return (flags & DIAGONAL) != 0 ? 2 + 2 * First_Count() : 2 + First_Count() + Second_Count();
  }
};
