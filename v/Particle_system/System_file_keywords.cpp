/*
 * Builds the keyword tables for the blocks of a system file. Each table is a local static, made at
 * the first call and kept until the program ends, so the reader can hand its address to a parser.
 */
#include "v/Particle_system/System_file_keywords.h"

#include "core/Keyword_Table.h"

namespace Particle_system {

// Has no braces: those around a force are read by the caller, under the caller's own table.
const Keyword_Table &Force_keywords() {
  static const Keyword_Table table = {
      {KW_GRAVITY, "Gravity"},
      {KW_WIND, "Wind"},
      {KW_RESISTANCE, "Resistance"},
      {KW_ATTRACTOR, "Attractor"},
  };
  return table;
}

// Its braces close both the whole decision and each Greater_Than_Force block inside it.
const Keyword_Table &Decision_keywords() {
  static const Keyword_Table table = {
      {KW_GENERATION_DECISION, "Generation_Decision"},
      {KW_DETAIL_LEVEL, "Detail_Level"},
      {KW_INTERVAL, "Interval"},
      {KW_PROBABILITY, "Probability"},
      {KW_GREATER_THAN_FORCE, "Greater_Than_Force"},
      {KW_DECISION_OPEN, "{"},
      {KW_DECISION_CLOSE, "}"},
  };
  return table;
}

// One pair of brace ids serves all the nested blocks, so the reader's order of calls, not the id,
// tells which block a brace ends.
const Keyword_Table &State_generation_keywords() {
  static const Keyword_Table table = {
      {KW_STATE_GENERATION, "State_Generation"},
      {KW_STATE_OPEN, "{"},
      {KW_STATE_CLOSE, "}"},
      {KW_POSITION, "Position"},
      {KW_POINT, "Point"},
      {KW_SPHERE, "Sphere"},
      {KW_XZ_CIRCLE, "XZ_Circle"},
      {KW_VELOCITY, "Velocity"},
      {KW_MAGNITUDE_RANGE, "Magnitude_Range"},
      {KW_DIRECTION, "Direction"},
      {KW_VECTOR, "Vector"},
      {KW_ANY, "Any"},
      {KW_CONE, "Cone"},
      {KW_PARENT_RELATIVE, "Parent_Relative"},
      {KW_WORLD_RELATIVE, "World_Relative"},
      {KW_DOUBLE_CONE, "Double_Cone"},
  };
  return table;
}

// Gradient and Time serve colour and scale gradients alike. Force opens a block here, but the
// force's own words are in Force_keywords.
const Keyword_Table &Particle_keywords() {
  static const Keyword_Table table = {
      {KW_PARTICLES, "Particles"},
      {KW_PARTICLES_OPEN, "{"},
      {KW_PARTICLES_CLOSE, "}"},
      {KW_POINTS, "Points"},
      {KW_STREAKS, "Streaks"},
      {KW_SPRITES, "Sprites"},
      {KW_MESH, "Mesh"},
      {KW_MAX_AGE_RANGE, "Max_Age_Range"},
      {KW_MAX_PARTICLES, "Max_Particles"},
      {KW_COLOUR_FN, "Colour_Fn"},
      {KW_STATIC, "Static"},
      {KW_COLOUR, "Colour"},
      {KW_DYNAMIC, "Dynamic"},
      {KW_INPUT_AGE, "Input_Age"},
      {KW_INPUT_SPEED, "Input_Speed"},
      {KW_GRADIENT, "Gradient"},
      {KW_TIME, "Time"},
      {KW_BLEND_PLAYER_COLOUR, "Blend_Player_Colour"},
      {KW_ATMOSPHERIC, "Atmospheric"},
      {KW_TAKE_FROM_PARENT, "Take_From_Parent"},
      {KW_FORCE, "Force"},
      {KW_SCALE, "Scale"},
      {KW_ROTATIONS_PER_SECOND, "Rotations_Per_Second"},
  };
  return table;
}

}  // namespace Particle_system
