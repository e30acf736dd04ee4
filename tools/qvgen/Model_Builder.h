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
  // The palette texture's 4 x 4 cells of colour, each 16 pixels square.
  static constexpr uint32_t PALETTE_SIZE = 64;
  static const uint32_t PALETTE[16];
  static constexpr const char *PALETTE_NAME = "Palette.tga";
  // Beyond this distance the model keeps its first part only.
  static constexpr float DISTANT_LEVEL = 60.0f;
  // Animation keys are this many milliseconds apart.
  static constexpr uint32_t KEY_STEP = 125;

  static void Build_Mesh(const Model_Recipe &recipe, Mesh &mesh);
  // The animation against the mesh built from the same recipe; meshName is
  // the mesh file as the animation names it.
  static void Build_Animation(const Model_Recipe &recipe, const Model_Recipe::Animation &wanted, const Mesh &mesh,
                              const std::string &meshName, Animation &animation);
  // The code of the palette normal nearest to a direction.
  static uint8_t Nearest_Normal(const Vec3<float> &direction);
};
