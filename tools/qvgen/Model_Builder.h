#pragma once

#include "tools/qvgen/Model_Recipe.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

// Turns a recipe into a mesh and its animations, the same every time.
class Model_Builder {
 public:
  // The palette texture: 8 x 4 cells of colour, each 16 pixels square. The
  // left 4 x 4 hold PALETTE, the right ones the players' colours by colour
  // index (row by row; the cells past the last index repeat index 0).
  static constexpr uint32_t PALETTE_CELL = 16;
  static constexpr uint32_t PALETTE_WIDTH = 8 * PALETTE_CELL;
  static constexpr uint32_t PALETTE_HEIGHT = 4 * PALETTE_CELL;
  static const uint32_t PALETTE[16];
  // The colour (0x00RRGGBB) of the palette's pixel.
  static uint32_t Palette_Pixel(uint32_t x, uint32_t y);
  static constexpr const char *PALETTE_NAME = "Palette.tga";
  // Beyond this distance the model keeps its first part only.
  static constexpr float DISTANT_LEVEL = 60.0f;
  // Animation keys are this many milliseconds apart.
  static constexpr uint32_t KEY_STEP = 125;

  // A mesh with a part in its player's colour has one texture coordinate
  // set for each player colour index, which the engine picks by the
  // object's colour index; the others have one.
  static void Build_Mesh(const Model_Recipe &recipe, Mesh &mesh);
  // The animation against the mesh built from the same recipe; meshName is
  // the mesh file as the animation names it.
  static void Build_Animation(const Model_Recipe &recipe, const Model_Recipe::Animation &wanted, const Mesh &mesh,
                              const std::string &meshName, Animation &animation);
  // The code of the palette normal nearest to a direction.
  static uint8_t Nearest_Normal(const Vec3<float> &direction);
};
