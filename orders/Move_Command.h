#pragma once

#include "core/Angle_Arc.h"
#include "core/Vec2.h"

#include <cstdint>
#include <utility>
#include <vector>

class Text_File_Manipulator;
class Text_File_Parser;
class Text_File_Writer;

// One piece of a unit's way over the ground (x and z): a straight segment or
// a circular arc, played one after the other at the unit's speed. Ground
// points are held as Vec2 with z in y.
struct Move_Command {
  static constexpr int32_t STRAIGHT = 1;
  static constexpr int32_t ARC = 2;
  static constexpr int32_t NONE = 3;

  static constexpr int32_t MOVE_COMMAND_TYPE = 44200;
  static constexpr int32_t MOVE_COMMAND_FROM = 44201;
  static constexpr int32_t MOVE_COMMAND_TO = 44202;
  static constexpr int32_t MOVE_COMMAND_CIRCLE_CENTRE = 44203;
  static constexpr int32_t MOVE_COMMAND_CIRCLE_RADIUS = 44204;
  static constexpr int32_t MOVE_COMMAND_START_ANGLE = 44205;
  static constexpr int32_t MOVE_COMMAND_END_ANGLE = 44206;
  static constexpr int32_t MOVE_COMMAND_CLOCKWISE = 44207;

  using Cell = std::pair<int32_t, int32_t>;

  int32_t kind = NONE;
  // Straight commands only.
  Vec2<float> from = {0.0f, 0.0f};
  Vec2<float> to = {0.0f, 0.0f};
  // Arcs only.
  Angle_Arc arc = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};

  static Move_Command Straight(Vec2<float> from, Vec2<float> to);
  static Move_Command Arc(Vec2<float> centre, float radius, float startAngle, float endAngle, bool clockwise);

  // The point a fraction t along; a NONE command leaves out as it was.
  void Get_Position(float t, Vec2<float> &out) const;
  // The unit direction of travel at t; false (out unchanged) for a straight
  // command of no length and for NONE.
  bool Get_Direction(float t, Vec2<float> &out) const;
  float Get_Length() const;
  // Moves the command sideways by d to the right of its travel, as a
  // formation places its members beside the leader's way.
  void Offset(float d);
  // Keeps the part after t (keepEnd) or before it.
  void Cut_At(float t, bool keepEnd);
  void Cut_At_Distance(float d, bool keepEnd);
  // Appends every cell of a cellWidth x cellDepth grid that the command
  // crosses, in order of travel, each once.
  void List_Tiles(std::vector<Cell> &out, float cellWidth, float cellDepth) const;

  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);
  void Write(Text_File_Writer &writer) const;
  // False for a keyword that is not a move command's.
  bool Read_Keyword(Text_File_Parser &parser);
  // Reads to the end keyword of the current block and pops it; false when
  // the file ends first.
  bool Read_Block(Text_File_Parser &parser);
};
