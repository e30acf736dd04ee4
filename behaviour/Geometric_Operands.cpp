/*
 * Answers script questions about where objects stand to one another: angles, distances, sides,
 * slope ahead, behind or in front, and inside an arc. Constructors read the words and finders in
 * script order, and the Measure templates run the same arithmetic on server objects and client
 * replicas. Plan geometry uses x and z, with a heading h facing along (sin h, -cos h), so the
 * direction behind is (-sin h, cos h). Where a needed object or position cannot be had, the answer
 * is mostly 0, which a script cannot tell from a measured 0.
 */
#include "behaviour/Geometric_Operands.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Angle_Constants.h"
#include "core/Text_File_Parser.h"
#include "core/Vec2.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Places.h"
#include "gameset/Operand_Sides.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Server_Physical_Object.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Server_Landscape.h"

#include <cmath>

namespace {

// Game-set angles are degrees; answers are fractions of pi or of a right
// angle.
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
// One over pi: a quarter turn becomes 0.5 and a half turn 1.
constexpr float PI_FRACTION = 0.31830987f;
// Two over pi: an eighth of a turn becomes 0.5 and a quarter turn 1.
constexpr float RIGHT_ANGLE_FRACTION = 0.63661975f;
// These four are 45, 135, 225 and 315 degrees, the borders between the front, back and side
// sectors.
constexpr float EIGHTH_TURN = 0.7853982f;
constexpr float THREE_EIGHTHS_TURN = 2.3561945f;
constexpr float FIVE_EIGHTHS_TURN = 3.9269907f;
constexpr float SEVEN_EIGHTHS_TURN = 5.497787f;

// Brings an angle into one turn from 0 up to two pi. Floor rounds down for negatives too: minus a
// quarter turn has floor -1, so one turn is added and three quarters remain.
float Wrap(const float angle) { return angle - std::floor(angle * 0.15915494f) * TWO_PI; }

float Plan_Angle(const Vec3<float> &from, const Vec3<float> &to) {
  return Vec2<float>{to.x - from.x, to.z - from.z}.Angle();
}

bool Is_Mode(const int32_t word) {
  return word == GSK_HORIZONTAL || word == GSK_VERTICAL || word == GSK_3D;
}

// Half of the model's plan reach, from its bounds at the side's game time:
// what a building's walls take off the distance to its centre.
__attribute__((no_sanitize("vptr"))) float Plan_Reach(void *const part, const bool client) {
  Vec2<float> corner{};
  Vec2<float> size{};
  if (client) {
    static_cast<Client_Physical_Object *>(part)->Footprint_At(Time_Manager::Client_Clock().Current_Milliseconds(),
                                                              corner, size);
  } else {
    static_cast<Server_Physical_Object *>(part)->Model().Footprint_At(
        Time_Manager::Server_Clock().Current_Milliseconds(), corner, size);
  }
  // The far corner's coordinates are averaged, then halved: corner -4, -6 with size 8, 12 has its
  // far corner at 4, 6, average 5, result 2.5.
  return ((corner.x + size.x) + (corner.y + size.y)) * 0.5f * 0.5f;
}

float Plan_Reach(Server_Side_Object &object) {
  void *const part = Part_Of(object, Object_Interface::PHYSICAL);
  // An object without a physical part has no walls to take off, so its distance runs to its
  // position.
  return part != nullptr ? Plan_Reach(part, false) : 0.0f;
}

float Plan_Reach(Client_Side_Object &object) {
  void *const part = Part_Of(object, Object_Interface::PHYSICAL);
  return part != nullptr ? Plan_Reach(part, true) : 0.0f;
}

__attribute__((no_sanitize("vptr"))) const Landscape_Tile *First_Tile(void *const part) {
  const std::vector<Landscape_Tile *> &tiles = static_cast<Server_Physical_Object *>(part)->Occupied_Tiles();
  return tiles.empty() ? nullptr : tiles.front();
}

// -asin(s) as a fraction of a right angle, s the facing's share along the
// ground's normal: positive where the ground rises ahead.
float Gradient_Along(const Vec3<float> &normal, const float heading) {
  const float s = std::sin(heading) * normal.x - std::cos(heading) * normal.z;
  // A broken normal or heading counts as flat ground instead of passing NaN on to the script.
  if (!std::isfinite(s)) {
    return 0.0f;
  }
  // The two branches mirror each other, so acos only sees values from zero up. For s = -0.5, acos
  // gives 60 degrees, leaving 30, so the answer is one third; s = 0.5 gives minus one third.
  if (s < 0.0f) {
    return (HALF_PI - std::acos(-s)) * RIGHT_ANGLE_FRACTION;
  }
  return (HALF_PI - std::acos(s)) * -RIGHT_ANGLE_FRACTION;
}

}  // namespace

Angle_Between_Operand::Angle_Between_Operand(Text_File_Parser &parser, Game_Set_Equation &equation)
    : Game_Operand(equation) {
  Pass_Word(parser);
  mode = Read_Keyword(parser);
  // The mode is judged only while reading still succeeds; after an earlier failure the word means
  // nothing.
  if (Reading() && !Is_Mode(mode)) {
    Fail();
  }
  a = Read_Finder(parser);
  b = Read_Finder(parser);
}

template <typename Object>
float Angle_Between_Operand::Measure(Object &context) const {
  Object *const first = First_Found(*a, context);
  Vec3<float> from{};
  float pitch = 0.0f;
  float heading = 0.0f;
  // The first object needs a facing as well as a place, since the angle is measured from the
  // direction behind it; the second needs only a place.
  if (first == nullptr || !Spatial_Of(*first, from, pitch, heading)) {
    return 0.0f;
  }
  Object *const second = First_Found(*b, context);
  Vec3<float> to{};
  if (second == nullptr || !Position_Of(*second, to)) {
    return 0.0f;
  }
  Vec3<float> offset{to.x - from.x, to.y - from.y, to.z - from.z};
  // Objects on the same spot have no direction between them to normalise.
  if (offset == Vec3<float>::Zero) {
    return 0.0f;
  }
  if (mode == GSK_HORIZONTAL) {
    offset.y = 0.0f;
    // Objects that differ only in height have no plan direction between
    // them: neither side of the one behind.
    if (offset == Vec3<float>::Zero) {
      return 0.0f;
    }
    // Measured from behind, so an object straight behind gives 0 and one straight ahead has size
    // 1. Pitch is left out, as the offset has been flattened too.
    const Vec3<float> behind{-std::sin(heading), 0.0f, std::cos(heading)};
    return behind.Signed_Angle_To(offset.Normalised()) * PI_FRACTION;
  }
  Vec3<float> behind{};
  // The other two modes let the first object's pitch tilt the direction behind it, and the offset
  // keeps its height.
  behind.Set_From_Angles(pitch, heading, 0.0f);
  if (mode == GSK_VERTICAL) {
    return Vec3_Y_Angle_Difference(behind, offset.Normalised()) * PI_FRACTION;
  }
  return behind.Signed_Angle_To(offset.Normalised()) * PI_FRACTION;
}

Distance_Between_Operand::Distance_Between_Operand(Text_File_Parser &parser, Game_Set_Equation &equation,
                                                   const bool includingRadius)
    : Game_Operand(equation), includingRadius(includingRadius) {
  Pass_Word(parser);
  mode = Read_Keyword(parser);
  if (Reading() && !Is_Mode(mode)) {
    Fail();
  }
  a = Read_Finder(parser);
  b = Read_Finder(parser);
}

float Distance_Between_Operand::Evaluate() {
  // The server context is tried first; an equation with neither context answers 0.
  if (Server_Side_Object *const server = equation.Get_Server_Context()) {
    return Measure(*server);
  }
  if (Client_Side_Object *const client = equation.Get_Client_Context()) {
    return Measure(*client);
  }
  return 0.0f;
}

// The sum of squares that Vec3::Length takes, in registers: a distance is
// often asked a million times a frame, and a vector handed through memory
// to a call would cost more than the arithmetic.
float Distance_Between_Operand::Reduced_Length(float dx, float dy, float dz) const {
  // An offset of 3, 12, 4 gives 5 in horizontal mode, 12 in vertical mode and 13 in 3D.
  if (mode == GSK_HORIZONTAL) {
    dy = 0.0f;
  } else if (mode == GSK_VERTICAL) {
    dx = 0.0f;
    dz = 0.0f;
  }
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <typename Object>
float Distance_Between_Operand::Measure(Object &context) const {
  Vec3<float> from{};
  // A missing average position answers 0, so a script's test for nearness passes in that case.
  if (!Average_Position(*a, context, from)) {
    return 0.0f;
  }
  Vec3<float> to{};
  if (!includingRadius) {
    if (!Average_Position(*b, context, to)) {
      return 0.0f;
    }
    return Reduced_Length(to.x - from.x, to.y - from.y, to.z - from.z);
  }
  // With the radius included, the far end is the first object found and not the average, because
  // the reach belongs to a single model.
  Object *const target = First_Found(*b, context);
  if (target == nullptr || !Position_Of(*target, to)) {
    return 0.0f;
  }
  // The result is not held at zero: a place 2 from the centre of a model with reach 2.5 gives
  // -0.5.
  return Reduced_Length(to.x - from.x, to.y - from.y, to.z - from.z) - Plan_Reach(*target);
}

Front_Back_Left_Right_Operand::Front_Back_Left_Right_Operand(Text_File_Parser &parser, Game_Set_Equation &equation)
    : Game_Operand(equation, 4) {
  Pass_Word(parser);
  x = Read_Finder(parser);
  r = Read_Finder(parser);
  // The four sub-trees follow the finders; Measure returns the value of just one of them.
  Read_Sub_Trees(parser);
}

template <typename Object>
float Front_Back_Left_Right_Operand::Measure(Object &context) {
  Object *const reference = First_Found(*r, context);
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (reference == nullptr || !Spatial_Of(*reference, centre, pitch, heading)) {
    return 0.0f;
  }
  Object *const placed = First_Found(*x, context);
  Vec3<float> at{};
  if (placed == nullptr || !Position_Of(*placed, at)) {
    return 0.0f;
  }
  // The quarter and half turn shifts line the plan angle up with the heading, so delta is the turn
  // from the reference's facing to the placed object. Heading 0 with the object straight ahead
  // gives pi minus pi, which is 0.
  const float theta = Plan_Angle(centre, at) - HALF_PI;
  float delta = Wrap(theta) - Wrap(heading + PI);
  if (delta < 0.0f) {
    delta += TWO_PI;
  }
  // The front sector lies across zero, so it needs both ends tested. Exact borders go to front or
  // back: 45 degrees picks sub-tree 0, 50 picks 2, 200 picks 1 and 300 picks 3.
  if (delta <= EIGHTH_TURN || delta >= SEVEN_EIGHTHS_TURN) {
    return Value(0);
  }
  if (delta >= THREE_EIGHTHS_TURN && delta <= FIVE_EIGHTHS_TURN) {
    return Value(1);
  }
  if (delta < THREE_EIGHTHS_TURN) {
    return Value(2);
  }
  return Value(3);
}

Gradient_In_Front_Operand::Gradient_In_Front_Operand(Text_File_Parser &parser, Game_Set_Equation &equation)
    : Game_Operand(equation) {
  Pass_Word(parser);
  finder = Read_Finder(parser);
}

float Gradient_In_Front_Operand::Evaluate_Server(Server_Side_Object &context) {
  Server_Side_Object *const object = First_Found(*finder, context);
  void *const part = object != nullptr ? Part_Of(*object, Object_Interface::PHYSICAL) : nullptr;
  if (part == nullptr) {
    // Finding no physical object answers -1, while a missing tile, landscape or facing answers 0
    // like level ground.
    return -1.0f;
  }
  Vec3<float> at{};
  float pitch = 0.0f;
  float heading = 0.0f;
  // The slope is taken from the first tile the object occupies, even when it covers several.
  const Landscape_Tile *const tile = First_Tile(part);
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (tile == nullptr || landscape == nullptr || !Spatial_Of(*object, at, pitch, heading)) {
    return 0.0f;
  }
  return Gradient_Along(landscape->Get_Steepest_Normal(*tile), heading);
}

// A replica stands on the tile under its place.
float Gradient_In_Front_Operand::Evaluate_Client(Client_Side_Object &context) {
  Client_Side_Object *const object = First_Found(*finder, context);
  if (object == nullptr || !Answers(*object, Object_Interface::PHYSICAL)) {
    return -1.0f;
  }
  Vec3<float> at{};
  float pitch = 0.0f;
  float heading = 0.0f;
  Client_Landscape *const landscape = Client_Landscape::Current();
  if (landscape == nullptr || !Spatial_Of(*object, at, pitch, heading)) {
    return 0.0f;
  }
  // The tile is looked up from the position here, so a place without a tile answers 0.
  const Landscape_Tile *const tile = landscape->Get_Tile_At_Position(at);
  return tile != nullptr ? Gradient_Along(landscape->Get_Steepest_Normal(*tile), heading) : 0.0f;
}

Is_Behind_Operand::Is_Behind_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const bool behind)
    : Game_Operand(equation), behind(behind) {
  Pass_Word(parser);
  a = Read_Finder(parser);
  b = Read_Finder(parser);
}

template <typename Object>
float Is_Behind_Operand::Measure(Object &context) const {
  std::list<Object *> references;
  std::list<Object *> tested;
  if (!Find_Objects(*b, context, references) || !Find_Objects(*a, context, tested)) {
    return 0.0f;
  }
  // The tested objects must pass against all the references; the first pair that fails, or a
  // missing position, settles the answer as 0.
  for (Object *const reference : references) {
    Vec3<float> centre{};
    float pitch = 0.0f;
    float heading = 0.0f;
    if (!Spatial_Of(*reference, centre, pitch, heading)) {
      return 0.0f;
    }
    for (Object *const object : tested) {
      Vec3<float> at{};
      if (!Position_Of(*object, at)) {
        return 0.0f;
      }
      // The share of the offset along the direction behind the reference.
      const float k = -std::sin(heading) * (at.x - centre.x) + std::cos(heading) * (at.z - centre.z);
      // An object exactly level with the reference has k = 0 and counts as behind, not in front.
      // With heading 0, an object 3 further along z has k = 3 and is behind.
      if (behind ? k < 0.0f : k >= 0.0f) {
        return 0.0f;
      }
    }
  }
  return 1.0f;
}

Within_Arc_Operand::Within_Arc_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const Kind kind)
    : Game_Operand(equation), kind(kind) {
  Pass_Word(parser);
  a = Read_Finder(parser);
  // The kind decides which words the line holds: the towards finder comes between the two others,
  // and the centre angle comes before width and range.
  if (kind == Kind::TOWARDS) {
    towards = Read_Finder(parser);
  }
  b = Read_Finder(parser);
  if (kind == Kind::CENTRED) {
    centre = Read_Value(parser);
  }
  width = Read_Value(parser);
  range = Read_Value(parser);
}

Within_Arc_Operand::~Within_Arc_Operand() = default;

template <typename Object>
float Within_Arc_Operand::Measure(Object &context) const {
  std::list<Object *> viewers;
  std::list<Object *> seen;
  if (!Find_Objects(*a, context, viewers) || !Find_Objects(*b, context, seen)) {
    return 0.0f;
  }
  Vec3<float> target{};
  // The target is averaged once and shared by all viewers.
  if (kind == Kind::TOWARDS && !Average_Position(*towards, context, target)) {
    return 0.0f;
  }
  const float turn = kind == Kind::CENTRED ? Value_Of(*centre, context) * RADIANS_PER_DEGREE : 0.0f;
  // The script gives the full width of the arc, so 90 degrees allows 45 to either side. Angle,
  // width and range are worked out once from the context, not for each viewer.
  const float halfWidth = Value_Of(*width, context) * RADIANS_PER_DEGREE * 0.5f;
  const float reach = Value_Of(*range, context);
  for (Object *const viewer : viewers) {
    Vec3<float> from{};
    float pitch = 0.0f;
    float heading = 0.0f;
    float centreLine = 0.0f;
    if (kind == Kind::TOWARDS) {
      if (!Position_Of(*viewer, from)) {
        return 0.0f;
      }
      // The arc points at the target whatever way the viewer faces, so no heading is needed in
      // this case.
      centreLine = Wrap(Plan_Angle(from, target));
    } else {
      if (!Spatial_Of(*viewer, from, pitch, heading)) {
        return 0.0f;
      }
      // A quarter turn less makes a heading into a plan angle: heading 0 faces along minus z,
      // which is 270 degrees. The script's turn is subtracted as well.
      centreLine = Wrap(heading - turn - HALF_PI);
    }
    for (Object *const object : seen) {
      Vec3<float> at{};
      if (!Position_Of(*object, at)) {
        return 0.0f;
      }
      // A range of 0 means no limit, and height does not count toward the distance.
      if (reach != 0.0f && Vec2<float>{at.x - from.x, at.z - from.z}.Length() > reach) {
        return 0.0f;
      }
      float delta = Wrap(Plan_Angle(from, at)) - centreLine;
      if (delta < 0.0f) {
        delta += TWO_PI;
      }
      // Written as a negated pass, so a NaN angle counts as outside the arc.
      if (!(delta <= halfWidth || delta >= TWO_PI - halfWidth)) {
        return 0.0f;
      }
    }
  }
  return 1.0f;
}
