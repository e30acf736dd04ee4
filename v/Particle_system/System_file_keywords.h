#pragma once

#include <cstdint>

class Keyword_Table;

namespace Particle_system {

// The words of a ".PSystem" file, one table per block. The braces are
// registered in three tables under different ids; each block reader checks
// the ids of its own table.
enum System_file_keyword : int32_t {
  KW_STATE_GENERATION = 106001,
  KW_STATE_OPEN = 106002,
  KW_STATE_CLOSE = 106003,
  KW_POSITION = 106004,
  KW_POINT = 106005,
  KW_SPHERE = 106006,
  KW_XZ_CIRCLE = 106007,
  KW_VELOCITY = 106008,
  KW_MAGNITUDE_RANGE = 106009,
  KW_DIRECTION = 106010,
  KW_VECTOR = 106011,
  KW_ANY = 106012,
  KW_CONE = 106013,
  KW_PARENT_RELATIVE = 106014,
  KW_WORLD_RELATIVE = 106015,
  KW_DOUBLE_CONE = 106016,

  KW_GRAVITY = 106100,
  KW_WIND = 106101,
  KW_RESISTANCE = 106102,
  KW_ATTRACTOR = 106103,

  KW_GENERATION_DECISION = 106200,
  KW_DETAIL_LEVEL = 106201,
  KW_INTERVAL = 106202,
  KW_PROBABILITY = 106203,
  KW_GREATER_THAN_FORCE = 106204,
  KW_DECISION_OPEN = 106205,
  KW_DECISION_CLOSE = 106206,

  KW_PARTICLES = 106400,
  KW_PARTICLES_OPEN = 106401,
  KW_PARTICLES_CLOSE = 106402,
  KW_POINTS = 106403,
  KW_STREAKS = 106404,
  KW_SPRITES = 106405,
  KW_MESH = 106406,
  KW_MAX_AGE_RANGE = 106407,
  KW_MAX_PARTICLES = 106408,
  KW_COLOUR_FN = 106409,
  KW_STATIC = 106410,
  KW_COLOUR = 106411,
  KW_DYNAMIC = 106412,
  KW_INPUT_AGE = 106413,
  KW_INPUT_SPEED = 106414,
  KW_GRADIENT = 106415,
  KW_TIME = 106416,
  KW_BLEND_PLAYER_COLOUR = 106417,
  KW_ATMOSPHERIC = 106418,
  KW_TAKE_FROM_PARENT = 106419,
  KW_FORCE = 106420,
  KW_SCALE = 106421,
  KW_ROTATIONS_PER_SECOND = 106422,
};

const Keyword_Table &Force_keywords();
const Keyword_Table &Decision_keywords();
const Keyword_Table &State_generation_keywords();
const Keyword_Table &Particle_keywords();

}  // namespace Particle_system
