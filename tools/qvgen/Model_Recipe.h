#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

// One model of a recipe file ("data/models/*.model"):
//   MESH <path>                       the ".Mesh3" to write, "/" between folders
//   PART <box|cylinder|cone|sphere> cx cy cz sx sy sz <colour 0-15|player>
//                                     "player": drawn in the colour of the
//                                     player whose object shows the model
//   POINT <tag> x y z [HIDDEN from to] [CARRY <path>]
//                                     an attachment point in the rest pose;
//                                     HIDDEN: its key is inactive from the
//                                     phase "from" up to "to" of every
//                                     animation (0 <= from < to <= 1; a "to"
//                                     of 1 takes in the last key); CARRY: the
//                                     MESH path of a model of these recipes
//                                     hung on the point, the rest of the line
//   ANIMATE <name> <motion> <length>  "<name>.Anim3" beside the mesh
// Blank lines and lines from "#" on are skipped. The first part makes the
// distant level of detail, with every part up to the last one in the
// player's colour; a model whose distant level would be all of it has none.
struct Model_Recipe {
  enum class Shape { BOX, CYLINDER, CONE, SPHERE };
  enum class Motion { IDLE, MOVE, ATTACK, WORK, DIE, BUILD };

  // The colour of a part drawn in its player's colour.
  static constexpr uint32_t PLAYER_COLOUR = 16;

  struct Part {
    Shape shape = Shape::BOX;
    Vec3<float> centre{};
    Vec3<float> size{};
    // A palette colour, 0 to 15, or PLAYER_COLOUR.
    uint32_t colour = 0;
  };
  struct Point {
    std::string tag;
    Vec3<float> position{};
    // An empty stretch (from == to) never hides the point.
    float hiddenFrom = 0.0f;
    float hiddenTo = 0.0f;
    // The carried model's MESH path as written; empty for none.
    std::string carried;
  };
  struct Animation {
    std::string name;
    Motion motion = Motion::IDLE;
    uint32_t length = 0;
  };

  std::string meshPath;
  std::vector<Part> parts;
  std::vector<Point> points;
  std::vector<Animation> animations;
};

// Reads every model of a recipe text. False with error set ("line N: ...")
// on the first line it cannot take.
bool Parse_Model_Recipes(const std::string &text, std::vector<Model_Recipe> &recipes, std::string &error);
// A carried model the recipes do not make would leave its point empty in
// the game without a word: false, with error naming the first, when a point
// carries a MESH path none of the recipes has.
bool Check_Carried_Models(const std::vector<Model_Recipe> &recipes, std::string &error);
